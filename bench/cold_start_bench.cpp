// Cold start: from spawning the game binary headless to the answer of its
// first menu frame (the splash's frame, then the menu's first).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "bench_session.h"
#include "in_turns.h"

extern char** environ;

namespace {

// Spawns `argv` with the script that reaches the menu waiting on its input;
// the seconds until its first answer, or why it did not reach the menu.
std::optional<double> startSeconds(const std::vector<const char*>& argv, std::string& why) {
  int in[2], out[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0) {
    why = "pipe failed";
    return std::nullopt;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, in[1]);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  // The commands wait in the pipe before the game starts reading.
  const std::string script = "frames 2\nscene\nquit\n";
  if (::write(in[1], script.data(), script.size()) != static_cast<ssize_t>(script.size())) {
    why = "write failed";
    return std::nullopt;
  }
  auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv.data()), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  ::close(in[1]);
  if (rc != 0) {
    why = std::string("could not start ") + argv[0];
    return std::nullopt;
  }
  std::string answers;
  char buffer[256];
  auto end = start;
  bool first = true;
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) {
    if (first) {
      end = std::chrono::steady_clock::now();
      first = false;
    }
    answers.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || answers.rfind("ok\nok Scenes/Menu\n", 0) != 0) {
    why = std::string(argv[0]) + " did not reach the menu: " + answers;
    return std::nullopt;
  }
  return std::chrono::duration<double>(end - start).count();
}

// The game's start and the floor's, taken in turns (in_turns.h).
bench::InTurns& starts() {
  static bench::ScratchDir data;
  static const std::string dataDir = data.path().string();
  static bench::InTurns turns({
      [](std::string& why) {
        return startSeconds({TAPSUM_GAME_BINARY, "--headless", "--data-dir", dataDir.c_str(), nullptr}, why);
      },
      [](std::string& why) {
        return startSeconds({TAPSUM_HEADLESS_FLOOR_BINARY, nullptr}, why);
      },
  });
  return turns;
}

void BM_ColdStartToFirstMenuFrame(benchmark::State& state) {
  starts().time(state, 0);
  state.SetLabel("goal 1.5x BM_HeadlessFloorToFirstMenuFrame");
}
BENCHMARK(BM_ColdStartToFirstMenuFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

// The least a headless start costs: the splash's and the menu's scene files
// read and parsed.
void BM_HeadlessFloorToFirstMenuFrame(benchmark::State& state) { starts().time(state, 1); }
BENCHMARK(BM_HeadlessFloorToFirstMenuFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
