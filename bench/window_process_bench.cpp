// The game binary as a player starts it, in its window: cold start to the
// first drawn menu frame (against the least a window's start costs), the close
// to the process's end, the memory the window process holds while a level
// plays, and the size of the stripped binary.
//
// The window runs on SDL's dummy video driver, which keeps every presented
// frame as a picture when asked to: the first picture is the menu (the
// splash hands over to it in the game's first frame, before any picture),
// so its appearance marks the first drawn menu frame.
// Where Xvfb is installed the memory is also measured in a real X window,
// and the CPU time the window uses at rest (it sleeps until an event comes;
// SDL's dummy driver has no events to wait on).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench_session.h"
#include "in_turns.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kMiB = 1024.0 * 1024.0;

// A child process started with its own environment and working folder.
class Child {
 public:
  Child(const std::vector<std::string>& args, const std::vector<std::string>& env,
        const std::filesystem::path& folder) {
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Child() { stop(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool started() const { return pid_ > 0; }
  // Peak resident memory so far, from the kernel's count (VmHWM), in bytes.
  std::optional<double> peakResident() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) * 1024;
    }
    return std::nullopt;
  }
  // CPU time it has used so far (user and system, all its threads), from
  // the kernel's count in /proc/<pid>/stat, in seconds.
  std::optional<double> cpuSeconds() const {
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return std::nullopt;
    // The fields after the name in parentheses, which may hold spaces.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
      if (i == 14) utime = std::stoull(field);
      if (i == 15) stime = std::stoull(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
  }
  // Asks it to end as the window's close does (SDL turns SIGTERM into a
  // quit); the exit code, or -1.
  int stop() {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
};

// This process's environment without what would pick a display, a sound
// card or the player's folders, plus `extra`.
std::vector<std::string> gameEnvironment(const bench::ScratchDir& home, std::vector<std::string> extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string_view v(*e);
    if (v.starts_with("DISPLAY=") || v.starts_with("WAYLAND_DISPLAY=") || v.starts_with("SDL_") ||
        v.starts_with("HOME=") || v.starts_with("XDG_")) {
      continue;
    }
    env.emplace_back(v);
  }
  const std::string h = home.path().string();
  for (const char* name : {"HOME=", "XDG_DATA_HOME=", "XDG_CONFIG_HOME=", "XDG_CACHE_HOME=", "XDG_RUNTIME_DIR="}) {
    env.push_back(name + h);
  }
  env.push_back("SDL_AUDIODRIVER=dummy");
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

// Waits up to `limit` for the file; false when it never came.
bool awaitFile(const std::filesystem::path& file, std::chrono::seconds limit) {
  const auto end = Clock::now() + limit;
  struct stat st {};
  while (::stat(file.c_str(), &st) != 0) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return true;
}

const std::vector<std::string> kDummyWindow = {"SDL_VIDEODRIVER=dummy", "SDL_VIDEO_DUMMY_SAVE_FRAMES=1"};
// The dummy window's first kept picture, in the program's working folder.
constexpr const char* kFirstPicture = "SDL_window1-00000001.bmp";

// Starts the program `argsIn` gives for a fresh folder in a dummy window:
// the seconds until its first picture is presented, or why there was none.
std::optional<double> windowStart(const std::function<std::vector<std::string>(const std::filesystem::path&)>& argsIn,
                                  std::string& why) {
  bench::ScratchDir folder;
  const auto env = gameEnvironment(folder, kDummyWindow);
  const auto args = argsIn(folder.path());
  auto start = Clock::now();
  Child window(args, env, folder.path());
  if (!window.started() || !awaitFile(folder.path() / kFirstPicture, std::chrono::seconds(10))) {
    why = args.front() + " never drew its frame";
    return std::nullopt;
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (window.stop() != 0) {
    why = args.front() + " did not end cleanly on its close";
    return std::nullopt;
  }
  return seconds;
}

// The game's window start and its floors', taken in turns (in_turns.h).
bench::InTurns& windowStarts() {
  static bench::InTurns turns({
      [](std::string& why) {
        return windowStart(
            [](const std::filesystem::path& folder) {
              return std::vector<std::string>{TAPSUM_GAME_BINARY, "--data-dir", (folder / "data").string()};
            },
            why);
      },
      [](std::string& why) {
        return windowStart(
            [](const std::filesystem::path&) { return std::vector<std::string>{TAPSUM_WINDOW_FLOOR_BINARY}; }, why);
      },
      [](std::string& why) {
        return windowStart(
            [](const std::filesystem::path&) { return std::vector<std::string>{TAPSUM_WINDOW_TEXT_FLOOR_BINARY}; },
            why);
      },
  });
  return turns;
}

void BM_WindowColdStartToFirstMenuFrame(benchmark::State& state) {
  windowStarts().time(state, 0);
  state.SetLabel("goal 1.2x BM_WindowFloorToFirstFrame");
}
BENCHMARK(BM_WindowColdStartToFirstMenuFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// The least a window's start costs: SDL, the window and its renderer, one
// cleared frame.
void BM_WindowFloorToFirstFrame(benchmark::State& state) { windowStarts().time(state, 1); }
BENCHMARK(BM_WindowFloorToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// The same with the font library, the game's bold face and one line of text
// drawn: no goal of its own, it shows how much of the game's start beyond
// the floor is the font library's.
void BM_WindowTextFloorToFirstFrame(benchmark::State& state) { windowStarts().time(state, 2); }
BENCHMARK(BM_WindowTextFloorToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// The window's close to the process's end, over 20 closes: a player who
// closes the window sees it go at once every time, so the slowest counts.
// Each game shows its menu a moment first, as a player would before closing:
// on the dummy driver from its first kept picture on, in an X window for a
// second after its start.
void measureCloses(benchmark::State& state, const std::vector<std::string>& display) {
  const bool dummy = display.empty();
  std::vector<double> closes;
  for (auto _ : state) {
    closes.clear();
    for (int i = 0; i < 20; ++i) {
      bench::ScratchDir folder;
      const auto menuFrame = folder.path() / kFirstPicture;
      Child game({TAPSUM_GAME_BINARY, "--data-dir", (folder.path() / "data").string()},
                 gameEnvironment(folder, dummy ? kDummyWindow : display), folder.path());
      if (!game.started() || (dummy && !awaitFile(menuFrame, std::chrono::seconds(10)))) {
        state.SkipWithError("the window never drew the menu");
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(dummy ? 300 : 1000));
      const auto closed = Clock::now();
      if (game.stop() != 0) {
        state.SkipWithError("the window did not end cleanly on its close");
        return;
      }
      closes.push_back(std::chrono::duration<double>(Clock::now() - closed).count());
    }
    std::sort(closes.begin(), closes.end());
    state.SetIterationTime(closes.back());
  }
  state.counters["median_ms"] = closes[closes.size() / 2] * 1e3;
  state.SetLabel("goal 50ms");
}

void BM_WindowCloseToExitSlowestOf20(benchmark::State& state) { measureCloses(state, {}); }
BENCHMARK(BM_WindowCloseToExitSlowestOf20)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

constexpr double kResidentGoalMiB = 30;

// The window plays a level until its house adverts have come in, then its
// peak resident memory is read.
void measureResident(benchmark::State& state, const std::vector<std::string>& display) {
  double peak = 0;
  for (auto _ : state) {
    bench::ScratchDir folder;
    std::vector<std::string> extra = display;
    extra.push_back("SDL_VIDEO_DUMMY_SAVE_FRAMES=0");
    Child game({TAPSUM_GAME_BINARY, "--data-dir", (folder.path() / "data").string(), "--scene", "Scenes/EasyScene"},
               gameEnvironment(folder, extra), folder.path());
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    std::optional<double> bytes = game.started() ? game.peakResident() : std::nullopt;
    if (!bytes || game.stop() != 0) {
      state.SkipWithError("the window did not run");
      return;
    }
    peak = std::max(peak, *bytes);
  }
  state.counters["rss_MiB"] = peak / kMiB;
  if (peak / kMiB > kResidentGoalMiB) {
    state.SkipWithError(
        ("peak resident memory " + std::to_string(peak / kMiB) + " MiB is over the goal of 30 MiB").c_str());
  }
}

void BM_WindowResidentMemory(benchmark::State& state) { measureResident(state, {"SDL_VIDEODRIVER=dummy"}); }
BENCHMARK(BM_WindowResidentMemory)->Iterations(2)->Unit(benchmark::kMillisecond);

// A private X server for the real window, when Xvfb is installed.
class XServer {
 public:
  XServer() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                          "1280x1024x24", "-nolisten",  "tcp",      nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    char number[16] = {};
    if (pid_ > 0 && ::read(fds[0], number, sizeof number - 1) > 0) {
      number[std::strcspn(number, "\n")] = '\0';
      char name[24];
      std::snprintf(name, sizeof name, ":%s", number);
      display_ = name;
    }
    ::close(fds[0]);
  }
  ~XServer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

void BM_WindowResidentMemoryOnX(benchmark::State& state) {
  XServer x;
  if (x.display().empty()) {
    state.SkipWithError("Xvfb did not start");
    return;
  }
  measureResident(state, {"DISPLAY=" + x.display()});
}

// The window at rest in a real X window, where SDL can wait for events: the
// CPU time it uses over 10 s once its adverts have come in, started with `args`.
void measureIdle(benchmark::State& state, const std::vector<std::string>& args) {
  XServer x;
  if (x.display().empty()) {
    state.SkipWithError("Xvfb did not start");
    return;
  }
  for (auto _ : state) {
    bench::ScratchDir folder;
    std::vector<std::string> argv = {TAPSUM_GAME_BINARY, "--data-dir", (folder.path() / "data").string()};
    argv.insert(argv.end(), args.begin(), args.end());
    Child game(argv, gameEnvironment(folder, {"DISPLAY=" + x.display()}), folder.path());
    std::this_thread::sleep_for(std::chrono::seconds(3));
    std::optional<double> before = game.started() ? game.cpuSeconds() : std::nullopt;
    std::this_thread::sleep_for(std::chrono::seconds(10));
    std::optional<double> after = game.cpuSeconds();
    if (!before || !after || game.stop() != 0) {
      state.SkipWithError("the window did not run");
      return;
    }
    state.SetIterationTime(*after - *before);
  }
  state.SetLabel("goal 2ms");
}

void BM_WindowCloseToExitSlowestOf20OnX(benchmark::State& state) {
  XServer x;
  if (x.display().empty()) {
    state.SkipWithError("Xvfb did not start");
    return;
  }
  measureCloses(state, {"DISPLAY=" + x.display()});
}

void BM_WindowIdleCpuPer10sAtTheMenuOnX(benchmark::State& state) { measureIdle(state, {}); }
void BM_WindowIdleCpuPer10sInALevelOnX(benchmark::State& state) { measureIdle(state, {"--scene", "Scenes/EasyScene"}); }

constexpr double kStrippedGoalMiB = 3;

// What ships: the binary and the modules it loads beside it, each stripped.
void BM_StrippedBinarySize(benchmark::State& state) {
  bench::ScratchDir folder;
  const std::filesystem::path built = std::filesystem::path(TAPSUM_GAME_BINARY).parent_path();
  double size = 0, binary = 0;
  for (auto _ : state) {
    size = 0;
    for (const char* file : {"game", "tapsum-window.so", "tapsum-media.so", "tapsum-curl.so"}) {
      // Straight to strip, not through a shell: the build folder's path may hold any character.
      const std::string in = (built / file).string(), out = (folder.path() / file).string();
      const char* argv[] = {"strip", "-o", out.c_str(), in.c_str(), nullptr};
      pid_t pid = -1;
      int status = 0;
      if (posix_spawnp(&pid, "strip", nullptr, nullptr, const_cast<char**>(argv), environ) != 0 ||
          ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string why = "strip -o ";
        why.append(out).append(" ").append(in).append(" failed");
        state.SkipWithError(why.c_str());
        return;
      }
      const auto bytes = static_cast<double>(std::filesystem::file_size(out));
      size += bytes;
      if (file == std::string_view("game")) binary = bytes;
    }
  }
  state.counters["stripped_MiB"] = size / kMiB;
  state.counters["binary_MiB"] = binary / kMiB;
  if (size / kMiB > kStrippedGoalMiB) {
    state.SkipWithError(
        ("the stripped binary and its modules are " + std::to_string(size / kMiB) + " MiB, over the goal of 3 MiB")
            .c_str());
  }
}
BENCHMARK(BM_StrippedBinarySize)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // The real X window only where there is an X server to start.
  if (std::system("command -v Xvfb >/dev/null 2>&1") == 0) {
    benchmark::RegisterBenchmark("BM_WindowResidentMemoryOnX", BM_WindowResidentMemoryOnX)
        ->Iterations(2)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_WindowCloseToExitSlowestOf20OnX", BM_WindowCloseToExitSlowestOf20OnX)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_WindowIdleCpuPer10sAtTheMenuOnX", BM_WindowIdleCpuPer10sAtTheMenuOnX)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_WindowIdleCpuPer10sInALevelOnX", BM_WindowIdleCpuPer10sInALevelOnX)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
