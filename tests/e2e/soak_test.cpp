// The soak run: the whole game in one session, every scene of it in turn,
// played by seeded random taps on whatever controls are shown. Nothing may
// crash or stop the game, and the live heap must not grow: it is measured at
// the same point of every round (the first scene just opened) and compared
// with the round after warm-up. Under the sanitizer build a leak fails the
// run at exit too.
//
// TAPSUM_SOAK_FRAMES sets the length (./soak runs 1,000,000 frames).
#include <gtest/gtest.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime; g++ ships no header for it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "session/game_session.h"
#include "support/collected_warnings.h"
#include "support/temp_dir.h"

namespace game::testing {
namespace {

// Bytes the program holds on the heap right now.
std::size_t liveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

long long framesFromEnvironment() {
  const char* text = std::getenv("TAPSUM_SOAK_FRAMES");
  const long long frames = text != nullptr ? std::atoll(text) : 0;
  return frames > 0 ? frames : 48'000;
}

// Quitting would end the session, so the menu's quit button is left alone.
bool quits(const SceneObject& control) {
  for (const auto& tap : control.taps()) {
    if (tap.handler->name == "cikis") return true;
  }
  return false;
}

TEST(Soak, RandomTapsOverEverySceneNeitherCrashNorGrow) {
  const long long totalFrames = framesFromEnvironment();
  constexpr int kRounds = 8;  // round 0 warms up; rounds 1.. are measured
  constexpr std::uint64_t kSeed = 20261223;
  // The records are saved on every change: on a memory-backed folder when
  // there is one, so the run measures the game and not the disk.
  TempDir data(std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "");
  Options options;
  options.seed = kSeed;
  options.dataDir = data.path().string();
  options.scene = "Scenes/Menu";
  CollectedWarnings collected;
  const std::vector<std::string>& warnings = collected.lines;
  auto opened = GameSession::start(options, collected);
  ASSERT_TRUE(opened) << opened.error();
  GameSession& session = **opened;
  Runtime& rt = session.engine();
  const std::vector<std::string> scenes = SceneCatalogue(options.scenesDir).scenePaths();
  ASSERT_FALSE(scenes.empty());
  const long long starts = kRounds * static_cast<long long>(scenes.size());
  long long startsDone = 0;

  std::mt19937_64 random(kSeed);
  std::set<std::string> reached;  // scenes the taps led to
  long long frames = 0, taps = 0, loads = 0, adsClosed = 0;
  std::size_t measuredFrom = 0, largest = 0, last = 0;
  std::vector<SceneObject*> controls;
  const auto started = std::chrono::steady_clock::now();

  for (int round = 0; round < kRounds; ++round) {
    for (const std::string& start : scenes) {
      ASSERT_TRUE(rt.open(start).ok()) << start;
      if (&start == &scenes.front()) {
        session.step(1.0 / 60.0);
        ++frames;
        last = liveHeapBytes();
        if (round == 1) measuredFrom = last;
        if (round >= 1) largest = std::max(largest, last);
      }
      std::string shown = start;
      // The frames shared out evenly, so the run is exactly totalFrames long.
      const long long until = totalFrames * ++startsDone / starts;
      while (frames < until) {
        // About one tap in four frames, on any shown control.
        if (random() % 4 == 0) {
          controls.clear();
          for (const auto& object : rt.scene().objects()) {
            if (object->isControl() && object->shownInTree() && !quits(*object)) controls.push_back(object.get());
          }
          // A full-screen advert takes the tap; the player closes it.
          if (!controls.empty()) {
            ++taps;
            if (session.tap(controls[random() % controls.size()]->path()) == Runtime::TapResult::Covered) {
              ++adsClosed;
              session.closeAdvert();
            }
          }
        }
        session.step(1.0 / 60.0);
        ++frames;
        ASSERT_FALSE(rt.fatalError()) << *rt.fatalError() << " after " << frames << " frames in " << shown;
        ASSERT_FALSE(rt.quitRequested()) << "in " << shown;
        if (rt.scene().path() != shown) {
          shown = rt.scene().path();
          reached.insert(shown);
          ++loads;
        }
      }
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  EXPECT_TRUE(warnings.empty()) << warnings.front();
  // A leak of a few bytes a frame shows well past this over any run here.
  constexpr std::size_t kSlack = std::size_t{64} * 1024;
  EXPECT_LE(largest, measuredFrom + kSlack) << "the live heap grew from " << measuredFrom << " to " << largest;
  std::printf(
      "soak: %lld frames, %lld taps (%lld closed an advert), %lld scene loads by taps into %zu of the %zu scenes, "
      "%.0f frames/s; live heap %zu KiB after warm-up, at most %zu KiB, %zu KiB at the last round\n",
      frames, taps, adsClosed, loads, reached.size(), scenes.size(), frames / seconds, measuredFrom / 1024,
      largest / 1024, last / 1024);
}

}  // namespace
}  // namespace game::testing
