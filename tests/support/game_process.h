#pragma once
// The real game binary, headless, held open while a test talks to its
// console one command at a time, so a test can read the board before it
// decides what to tap.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

namespace game::testing {

class GameProcess {
 public:
  // `args` follow `mode` (--headless, or --offscreen); standard error goes to
  // a file of the test's. `binary` may be a copy of the game's elsewhere.
  explicit GameProcess(const std::vector<std::string>& args, const std::string& mode = "--headless",
                       std::string binary = TAPSUM_GAME_BINARY) {
    ::signal(SIGPIPE, SIG_IGN);  // a game that died answers "", it does not kill the test
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    errFile_ = (errDir_ / "err.txt").string();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      int err = ::open(errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (err >= 0) ::dup2(err, 2);
      ::close(in[1]);
      ::close(out[0]);
      std::vector<std::string> all{std::move(binary), mode};
      all.insert(all.end(), args.begin(), args.end());
      std::vector<char*> argv;
      argv.reserve(all.size() + 1);
      for (auto& a : all) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::setenv("LC_ALL", "C.UTF-8", 1);  // English, whatever the locale the tests run in
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    toGame_ = ::fdopen(in[1], "w");
    fromGame_ = ::fdopen(out[0], "r");
  }
  ~GameProcess() { finish(); }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  // Sends one command and gives back its one-line answer ("" once the game
  // has gone).
  std::string ask(const std::string& command) {
    if (!toGame_ || !fromGame_) return {};
    send(command + "\n");
    return readLine();
  }

  // Sends console lines without waiting for their answers.
  void send(const std::string& lines) {
    if (!toGame_) return;
    std::fputs(lines.c_str(), toGame_);
    std::fflush(toGame_);
  }

  // The next answer line ("" once the game has gone).
  std::string readLine() {
    if (!fromGame_) return {};
    char* line = nullptr;
    std::size_t size = 0;
    ssize_t n = ::getline(&line, &size, fromGame_);
    std::string answer = n > 0 ? std::string(line, static_cast<std::size_t>(n)) : std::string();
    std::free(line);
    if (!answer.empty() && answer.back() == '\n') answer.pop_back();
    return answer;
  }

  // Closes the console and waits; the exit code, or -1.
  int finish() {
    if (toGame_) std::fclose(toGame_);
    toGame_ = nullptr;
    if (fromGame_) std::fclose(fromGame_);
    fromGame_ = nullptr;
    if (pid_ > 0) {
      int status = 0;
      ::waitpid(pid_, &status, 0);
      exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      pid_ = -1;
    }
    return exit_;
  }
  // Ends the game at once, as a crash or power cut would: no save at quit.
  void kill() {
    if (pid_ > 0) ::kill(pid_, SIGKILL);
    finish();
  }
  std::string errors() const { return readFile(errFile_); }

 private:
  TempDir errDir_;
  std::string errFile_;
  pid_t pid_ = -1;
  FILE* toGame_ = nullptr;
  FILE* fromGame_ = nullptr;
  int exit_ = -1;
};

}  // namespace game::testing
