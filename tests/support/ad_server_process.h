#pragma once
// tools/adserver serving the VAST fixtures, for a test's lifetime: its base
// URL and the paths it was asked for, one a line of its log.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/canned_fetcher.h"
#include "support/temp_dir.h"

namespace game::testing {

class AdServerProcess {
 public:
  // `extra` are more of the server's flags (--stall PATH, --fail PATH).
  explicit AdServerProcess(const std::vector<std::string>& extra = {}) : AdServerProcess(kVastFixtures, extra) {}
  // Serves `folder` (a test's own VAST files and creatives) in place of the fixtures.
  AdServerProcess(const std::filesystem::path& folder, const std::vector<std::string>& extra) {
    const std::filesystem::path tool = kVastFixtures.parent_path().parent_path().parent_path() / "tools" / "adserver";
    log_ = dir_ / "requests.log";
    int out[2];
    if (::pipe(out) != 0) return;
    std::vector<std::string> args{"python3", tool.string(), folder.string(), "--log", log_.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], 1);
      ::close(out[0]);
      ::close(out[1]);
      std::vector<char*> argv;
      argv.reserve(args.size() + 1);
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execvp(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    // The first line it prints is its URL.
    char c = 0;
    while (::read(out[0], &c, 1) == 1 && c != '\n') url_ += c;
    ::close(out[0]);
  }
  ~AdServerProcess() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  AdServerProcess(const AdServerProcess&) = delete;
  AdServerProcess& operator=(const AdServerProcess&) = delete;

  // False when tools/adserver did not start (it printed no URL).
  bool running() const { return url_.rfind("http://127.0.0.1:", 0) == 0; }
  const std::string& url() const { return url_; }
  // The requests so far ("GET /path?query" each), in the order they came.
  std::vector<std::string> requests() const {
    std::vector<std::string> lines;
    std::istringstream in(readFile(log_));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The same, as paths without their queries.
  std::vector<std::string> paths() const {
    std::vector<std::string> out;
    for (const std::string& line : requests()) out.push_back(withoutQuery(line.substr(line.find(' ') + 1)));
    return out;
  }

 private:
  TempDir dir_;
  std::filesystem::path log_;
  pid_t pid_ = -1;
  std::string url_;
};

}  // namespace game::testing
