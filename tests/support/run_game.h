#pragma once
// Runs the real game binary with a console script on standard input and
// gives back what it printed and how it ended.
#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace game::testing {

struct GameRun {
  int exitCode = -1;
  std::vector<std::string> lines;  // standard output, one answer a line
  std::string errors;              // standard error
};

inline std::string shellQuote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

// Runs a shell `command` that sends its standard error to `errors`.
inline GameRun runShell(const std::string& command, const std::filesystem::path& errors) {
  GameRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  std::string out;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
  run.errors = readFile(errors);
  return run;
}

// `args` are passed to the game after --headless; `script` is its input.
// A `launcher` (a command that runs the rest of its line) goes first.
inline GameRun runGame(const std::vector<std::string>& args, const std::string& script,
                       const std::vector<std::string>& launcher = {}) {
  TempDir io;
  auto in = io.write("in.txt", script);
  auto err = io / "err.txt";
  std::string command;
  for (const auto& word : launcher) command += shellQuote(word) + " ";
  command += shellQuote(TAPSUM_GAME_BINARY) + " --headless";
  for (const auto& a : args) command += " " + shellQuote(a);
  command += " < " + shellQuote(in.string()) + " 2> " + shellQuote(err.string());
  return runShell(command, err);
}

}  // namespace game::testing
