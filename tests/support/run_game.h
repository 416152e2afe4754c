#pragma once
// Runs the real game binary with a console script on standard input and
// gives back what it printed and how it ended; runScript pairs each step of
// the script with its answer, so a test asks for an answer by name.
#include <sys/wait.h>

#include <cstdio>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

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
  // English, whatever the locale the tests run in; a launcher may say otherwise.
  std::string command = "LC_ALL=C.UTF-8 ";
  for (const auto& word : launcher) command += shellQuote(word) + " ";
  command += shellQuote(TAPSUM_GAME_BINARY) + " --headless";
  for (const auto& a : args) command += " " + shellQuote(a);
  command += " < " + shellQuote(in.string()) + " 2> " + shellQuote(err.string());
  return runShell(command, err);
}

// One line of a console script. Its answer is found by `name`, which is the
// command itself unless the step is given one (two steps of one command need
// names of their own).
struct Step {
  // Not explicit: most steps are written as just their command.
  Step(const char* command) : Step(std::string(command)) {}
  Step(std::string command) : name(command), command(std::move(command)) {}
  Step(std::string name, std::string command) : name(std::move(name)), command(std::move(command)) {}

  std::string name;
  std::string command;
};

// What a step answers when the game ended before it.
inline const std::string kNoAnswer = "(no answer: the game ended before this step)";

// A run of a script of steps: how it ended, and the answer of each step.
class ScriptRun : public GameRun {
 public:
  ScriptRun(GameRun run, const std::vector<Step>& steps) : GameRun(std::move(run)) {
    std::size_t next = 0;
    for (const Step& step : steps) {
      // As the console reads a line: a comment or a blank line gets no answer.
      const std::string_view code = std::string_view(step.command).substr(0, step.command.find('#'));
      if (code.find_first_not_of(" \t\r") == std::string_view::npos) continue;
      answers_.emplace_back(step.name, next < lines.size() ? lines[next] : kNoAnswer);
      ++next;
    }
    answeredAll_ = lines.size() == next;
    if (lines.size() > next) {
      ADD_FAILURE() << "the game gave " << lines.size() << " answers to " << next << " commands:\n"
                    << ::testing::PrintToString(lines);
    }
  }

  // Whether every step that answers has its answer.
  bool answeredAll() const { return answeredAll_; }

  // The answer of the step named `name`, or kNoAnswer.
  std::string operator[](std::string_view name) const {
    const std::string* found = nullptr;
    int named = 0;
    for (const auto& [stepName, answer] : answers_) {
      if (stepName == name) {
        found = &answer;
        ++named;
      }
    }
    if (named == 1) return *found;
    ADD_FAILURE() << (named == 0 ? "no step that answers is named \"" : "more than one step is named \"") << name
                  << "\"";
    return {};
  }

 private:
  std::vector<std::pair<std::string, std::string>> answers_;  // step name, answer
  bool answeredAll_ = false;
};

// Runs the game with `args` after --headless and the script of `steps` on
// its standard input, as runGame does.
inline ScriptRun runScript(const std::vector<std::string>& args, const std::vector<Step>& steps,
                           const std::vector<std::string>& launcher = {}) {
  std::string script;
  for (const Step& step : steps) {
    EXPECT_EQ(step.command.find('\n'), std::string::npos) << "a step is one line: " << step.command;
    script += step.command + "\n";
  }
  return ScriptRun(runGame(args, script, launcher), steps);
}

// Checks the answers of the steps named, each reported with its name.
inline void expectAnswers(const ScriptRun& run,
                          std::initializer_list<std::pair<std::string_view, std::string_view>> expected) {
  for (const auto& [name, answer] : expected) EXPECT_EQ(run[name], answer) << "the answer of \"" << name << "\"";
}

}  // namespace game::testing
