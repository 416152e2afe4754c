// Two real games on one data folder, saving at the same moments: one mutes
// and unmutes, the other enters Medium and Hard, and now and then one is
// killed in the middle of its step and started again. The file always holds
// the latest change of each: a save merges per key instead of writing back
// what the other game changed. TAPSUM_SHARED_FOLDER_ROUNDS sets the count
// (./soak runs 1,000).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/game_process.h"

namespace game::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

int roundsFromEnvironment(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

// One of the two games and the one record it changes.
class Player {
 public:
  Player(const fs::path& data, std::string record) : data_(data), record_(std::move(record)) {}

  // Launches the game into the menu.
  void start() {
    game_ = std::make_unique<GameProcess>(std::vector<std::string>{"--data-dir", data_.string(), "--seed", "1"});
    ASSERT_EQ(game_->ask("frames 3"), "ok") << game_->errors();
  }
  const std::string& record() const { return record_; }
  // What the file must hold under the record: null while never written.
  Json now;
  // The value the step in flight writes.
  Json next;

  // Sends one step's console lines without waiting: the muting game taps
  // the sound button, the other enters a tier and goes back to the menu.
  void sendStep(int round) {
    if (record_ == "MUTED") {
      const bool muted = now == 1;
      next = muted ? 0 : 1;
      answers_ = 2;
      game_->send(std::string(muted ? "tap Canvas/Unmute" : "tap Canvas/Mute") + "\nframes 1\n");
    } else {
      const std::string tier = round % 2 == 0 ? "Medium" : "Hard";
      next = tier + "Scene";
      answers_ = 4;
      game_->send("tap Canvas/" + tier + "\nframes 2\ntap Canvas/MenuButton\nframes 2\n");
    }
  }
  // Reads the step's answers, then steps once more: a save that found the
  // lock held for too long is made at the next step.
  void finishStep() {
    for (int i = 0; i < answers_; ++i) ASSERT_EQ(game_->readLine(), "ok") << game_->errors();
    ASSERT_EQ(game_->ask("frames 1"), "ok") << game_->errors();
    now = next;
  }
  // Ends the game mid-step, as a crash would, and checks what it said.
  void kill() {
    game_->kill();
    checkErrors();
  }
  void quit() {
    ASSERT_EQ(game_->ask("quit"), "ok");
    EXPECT_EQ(game_->finish(), 0);
    checkErrors();
  }

 private:
  // The only warning allowed: a save that waited for the other's in vain.
  void checkErrors() const {
    std::istringstream lines(game_->errors());
    for (std::string line; std::getline(lines, line);) {
      EXPECT_NE(line.find("another game has held " + (data_ / "prefs.json.lock").string()), std::string::npos) << line;
    }
  }

  fs::path data_;
  std::string record_;
  std::unique_ptr<GameProcess> game_;
  int answers_ = 0;
};

Json stored(const TempDir& data, const std::string& record) {
  const Json file = Json::parse(readFile(data / "prefs.json"), nullptr, false);
  return file.is_object() && file.contains(record) ? file[record] : Json();
}

TEST(SharedDataFolder, TwoGamesSavingAtOnceEachKeepTheirChanges) {
  const int rounds = roundsFromEnvironment("TAPSUM_SHARED_FOLDER_ROUNDS", 20);
  TempDir data;
  data.write("prefs.json", R"({"eski_surum": "kept from an older version"})");
  Player muter(data.path(), "MUTED");
  Player explorer(data.path(), "hangisahne");
  ASSERT_NO_FATAL_FAILURE(muter.start());
  ASSERT_NO_FATAL_FAILURE(explorer.start());
  std::mt19937 random(20261224);
  std::uniform_int_distribution<int> delayUs(0, 6000);
  int kills = 0;

  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    muter.sendStep(round);
    explorer.sendStep(round);
    // Every fourth round one of them dies in the middle of its step.
    Player* victim = round % 4 == 3 ? (round % 8 == 3 ? &muter : &explorer) : nullptr;
    if (victim != nullptr) {
      std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
      victim->kill();
      ++kills;
    }
    for (Player* p : {&muter, &explorer}) {
      if (p != victim) {
        ASSERT_NO_FATAL_FAILURE(p->finishStep());
      }
    }
    for (Player* p : {&muter, &explorer}) {
      const Json onDisk = stored(data, p->record());
      if (p == victim) {
        // Its step's save may or may not have been made; either is whole.
        ASSERT_TRUE(onDisk == p->now || onDisk == p->next) << p->record() << " holds " << onDisk;
        p->now = onDisk;
        ASSERT_NO_FATAL_FAILURE(p->start());
      } else {
        ASSERT_EQ(onDisk, p->now) << p->record() << ": the other game's save wrote back an old value";
      }
    }
  }

  muter.quit();
  explorer.quit();
  const Json final = Json::parse(readFile(data / "prefs.json"));
  EXPECT_EQ(final["MUTED"], muter.now);
  EXPECT_EQ(final["hangisahne"], explorer.now);
  EXPECT_EQ(final["eski_surum"], "kept from an older version");
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(data.path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"prefs.json", "prefs.json.lock"}));
  std::printf("%d rounds, %d kills\n", rounds, kills);
}

}  // namespace
}  // namespace game::testing
