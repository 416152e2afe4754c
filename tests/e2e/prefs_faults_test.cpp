// The player's records against the real binary under faults: killed in the
// middle of its saves, a file it may not read, a tier record that is not
// text, and a data folder that takes no writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/game_process.h"
#include "support/run_game.h"

namespace game::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// A player's file from an older version: the game must carry its unknown key.
const Json kSoundOn = {{"MUTED", 0}, {"eski_surum", "kept from an older version"}};
const Json kMuted = {{"MUTED", 1}, {"eski_surum", "kept from an older version"}};

int roundsFromEnvironment(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

// The menu's mute button, pressed and released over and over: every frame
// changes "MUTED", so every frame ends in an atomic save.
std::string toggleScript(int pairs) {
  std::string script = "frames 3\n";  // the splash, then the menu's start
  for (int i = 0; i < pairs; ++i) script += "tap Canvas/Mute\nframes 1\ntap Canvas/Unmute\nframes 1\n";
  return script;
}

// Kills the game at random moments while it saves, TAPSUM_SAVE_KILLS times
// (./soak runs 1,000). Each kill must leave the file of the save before or
// of the save in flight, whole; the next launch reads it without a word.
TEST(PrefsFaultsEndToEnd, KilledWhileSavingLeavesTheOldOrTheNewFileWhole) {
  const int rounds = roundsFromEnvironment("TAPSUM_SAVE_KILLS", 10);
  TempDir data;
  data.write("prefs.json", kSoundOn.dump(2));
  const std::string script = toggleScript(150);
  std::mt19937 random(20261223);
  std::uniform_int_distribution<int> delayUs(0, 4000);
  int caughtInFlight = 0;

  for (int round = 0; round < rounds; ++round) {
    GameProcess game({"--data-dir", data.path().string(), "--seed", "1"});
    game.send(script);
    // Its first answer is the menu's frame (the other scenes are checked
    // after it); any second one, the first tap's (the button the last round
    // left hidden answers an error), comes past the launch, into the saves.
    ASSERT_EQ(game.readLine(), "ok") << "round " << round << ": " << game.errors();
    ASSERT_NE(game.readLine(), "") << "round " << round << ": " << game.errors();
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    game.kill();
    ASSERT_EQ(game.errors(), "") << "round " << round << ": the launch before read the file with a warning";

    const std::string text = readFile(data / "prefs.json");
    const Json now = Json::parse(text, nullptr, false);
    ASSERT_TRUE(now == kSoundOn || now == kMuted) << "round " << round << " left:\n" << text;
    for (const auto& name : namesIn(data.path())) {
      ASSERT_EQ(name.find(".bad-"), std::string::npos) << "round " << round;
      if (name.find(".tmp-") != std::string::npos) ++caughtInFlight;
    }
  }

  // A last launch reads the final file, sweeps the killed save's temp file
  // and quits cleanly.
  ScriptRun last = runScript({"--data-dir", data.path().string(), "--seed", "1"}, {"frames 3", "scene", "quit"});
  EXPECT_EQ(last.exitCode, 0);
  EXPECT_EQ(last.errors, "");
  expectAnswers(last, {{"frames 3", "ok"}, {"scene", "ok Scenes/Menu"}, {"quit", "ok"}});
  EXPECT_TRUE(last.answeredAll());
  EXPECT_EQ(namesIn(data.path()), (std::vector<std::string>{"prefs.json", "prefs.json.lock"}));
  const Json final = Json::parse(readFile(data / "prefs.json"), nullptr, false);
  EXPECT_TRUE(final == kSoundOn || final == kMuted) << final;
  std::printf("%d of %d kills stopped a save in flight\n", caughtInFlight, rounds);
}

// The store's own tests cover every kind of bad file; this is the binary's
// side: the warning on stderr, a game from defaults, the file kept aside.
TEST(PrefsFaultsEndToEnd, ATornFileIsKeptAsideWithOneWarningAndTheGamePlaysFromDefaults) {
  TempDir data;
  const std::string torn = R"({"MUTED": 1, "skor": 4)";
  data.write("prefs.json", torn);
  ScriptRun run = runScript({"--data-dir", data.path().string(), "--seed", "1"},
                            {"frames 3", "pref MUTED", "pref skor", "tap Canvas/Mute", "frames 1", "quit"});
  EXPECT_EQ(run.exitCode, 0);
  expectAnswers(run, {{"frames 3", "ok"},
                      {"pref MUTED", "ok absent"},
                      {"pref skor", "ok absent"},
                      {"tap Canvas/Mute", "ok"},
                      {"frames 1", "ok"},
                      {"quit", "ok"}});
  EXPECT_TRUE(run.answeredAll());

  std::vector<std::string> names = namesIn(data.path());
  ASSERT_EQ(names.size(), 3u) << ::testing::PrintToString(names);
  ASSERT_EQ(names[0], "prefs.json");
  const std::string bad = names[1];
  EXPECT_EQ(names[2], "prefs.json.lock");
  EXPECT_EQ(bad.rfind("prefs.json.bad-", 0), 0u) << bad;
  EXPECT_EQ(readFile(data / bad), torn);
  EXPECT_EQ(Json::parse(readFile(data / "prefs.json")), Json({{"MUTED", 1}}));
  EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
  EXPECT_NE(run.errors.find((data / bad).string()), std::string::npos) << run.errors;
}

// prefs.json of another user, mode 600, in a folder the game may write: it
// may be whole, so it stays as it is and nothing is saved over it. Root
// reads every file, so the game runs as "nobody" then.
TEST(PrefsFaultsEndToEnd, AFileTheGameMayNotReadIsLeftAsItIs) {
  TempDir data;
  const std::string text = R"({"MUTED":1,"skor":41,"hangisahne":"EasyScene"})";
  const fs::path file = data.write("prefs.json", text);
  fs::permissions(data.path(), fs::perms::all);
  fs::permissions(file, ::geteuid() == 0 ? fs::perms::owner_read | fs::perms::owner_write : fs::perms::none);
  const std::vector<std::string> asNobody = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  // The checkout may sit in a folder only root can enter: "nobody" plays
  // from a copy of the scenes it may read.
  TempDir scenes;
  fs::permissions(scenes.path(), fs::perms::all);
  fs::copy(TAPSUM_SCENES_DIR, scenes.path(), fs::copy_options::recursive);
  ScriptRun run = runScript({"--data-dir", data.path().string(), "--seed", "1", "--scenes-dir", scenes.path().string()},
                            {"frames 3", "pref skor", "tap Canvas/Mute", "frames 1", "quit"},
                            ::geteuid() == 0 ? asNobody : std::vector<std::string>{});

  expectAnswers(
      run,
      {{"frames 3", "ok"}, {"pref skor", "ok absent"}, {"tap Canvas/Mute", "ok"}, {"frames 1", "ok"}, {"quit", "ok"}});
  EXPECT_TRUE(run.answeredAll()) << run.errors;
  EXPECT_EQ(run.errors, "warning: preferences file " + file.string() +
                            " could not be opened (Permission denied); started from defaults and will not save\n"
                            "warning: could not save preferences to " +
                            file.string() +
                            " (the copy there could not be read); keeping them in memory and trying again later\n");
  EXPECT_EQ(run.exitCode, 1) << "the records of this run were lost at quit";
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(readFile(file), text);
  EXPECT_EQ(namesIn(data.path()), std::vector<std::string>{"prefs.json"});
}

// Presence of the tier record is what sends Easy past the tutorial, whatever
// value it holds.
TEST(PrefsFaultsEndToEnd, ATierRecordOfAnyValueOpensEasyAtItsFirstLevel) {
  for (const char* stored : {"5", "null", R"("EasyScene")"}) {
    SCOPED_TRACE(stored);
    TempDir data;
    data.write("prefs.json", std::string(R"({"hangisahne": )") + stored + "}");
    ScriptRun run = runScript({"--data-dir", data.path().string(), "--seed", "1"},
                              {"frames 3", "tap Canvas/Easy", "frames 2", "scene", "quit"});
    expectAnswers(run, {{"tap Canvas/Easy", "ok"}, {"scene", "ok Scenes/EasyScene"}, {"quit", "ok"}});
    EXPECT_TRUE(run.answeredAll()) << run.errors;
    EXPECT_EQ(run.errors, "");
  }
}

// Data folders no write reaches, even for root: each case is a shell
// prologue run in a mount namespace of the game's own, so nothing outlives
// the run. $DATA is the test's folder; the game gets $DATA/$SUB.
struct Unwritable {
  const char* name;
  const char* sub;       // data folder under $DATA given to --data-dir
  bool seeded;           // whether a player's file is there at launch
  const char* prologue;  // makes $DATA unwritable
};

const Unwritable kUnwritable[] = {
    {"ReadOnlyFolder", "", true, R"(mount --bind "$DATA" "$DATA" && mount -o remount,bind,ro "$DATA")"},
    {"ReadOnlyParentOfAMissingFolder", "tapsum", false,
     R"(mount --bind "$DATA" "$DATA" && mount -o remount,bind,ro "$DATA")"},
    {"FullDisk", "", true,
     R"(mount -t tmpfs -o size=64k tapsum-full "$DATA" && cp "$SEED" "$DATA/prefs.json" &&
        { dd if=/dev/zero of="$DATA/filler" bs=1k 2>/dev/null || true; })"},
};

class UnwritableDataFolder : public ::testing::TestWithParam<Unwritable> {};

TEST_P(UnwritableDataFolder, WarnsOnceAndPlaysOnWithTheRecordsInMemory) {
  const Unwritable& c = GetParam();
  TempDir data, io;
  const std::string probe = "unshare -m mount -t tmpfs tapsum-probe " + shellQuote(data.path().string()) +
                            " 2>/dev/null";
  if (std::system(probe.c_str()) != 0) GTEST_SKIP() << "needs root for mounts in a namespace of the game's own";
  const fs::path seed = io.write("seed.json", kSoundOn.dump(2));
  if (c.seeded) fs::copy_file(seed, data / "prefs.json");
  const fs::path dir = data / c.sub;
  // After the game: what the folder holds as the game left it.
  io.write("wrap.sh", "set -e\nDATA=" + shellQuote(data.path().string()) + "\nSEED=" + shellQuote(seed.string()) +
                          "\n" + c.prologue + "\nset +e\n\"$@\"\nstatus=$?\nls -A " + shellQuote(dir.string()) + " > " +
                          shellQuote((io / "listing").string()) + " 2>/dev/null\ncat " +
                          shellQuote((dir / "prefs.json").string()) + " > " + shellQuote((io / "after").string()) +
                          " 2>/dev/null\nexit $status\n");

  ScriptRun run = runScript({"--data-dir", dir.string(), "--seed", "1"},
                            {"frames 3",
                             {"record at launch", "pref MUTED"},
                             "tap Canvas/Mute",
                             {"the failed save", "frames 1"},  // the one warning
                             {"record in memory", "pref MUTED"},
                             "tap Canvas/Unmute",
                             {"second save", "frames 1"},
                             {"mute again", "tap Canvas/Mute"},
                             {"third save", "frames 1"},
                             "tap Canvas/Medium",
                             "frames 2",
                             "scene",
                             {"record in the level", "pref MUTED"},
                             "pref eski_surum",
                             "quit"},
                            {"unshare", "-m", "sh", (io / "wrap.sh").string()});

  expectAnswers(run, {{"frames 3", "ok"},
                      {"record at launch", c.seeded ? "ok 0" : "ok absent"},
                      {"tap Canvas/Mute", "ok"},
                      {"the failed save", "ok"},
                      {"record in memory", "ok 1"},
                      {"tap Canvas/Unmute", "ok"},
                      {"second save", "ok"},
                      {"mute again", "ok"},
                      {"third save", "ok"},
                      {"tap Canvas/Medium", "ok"},
                      {"frames 2", "ok"},
                      {"scene", "ok Scenes/MediumScene"},
                      {"record in the level", "ok 1"},
                      {"pref eski_surum", c.seeded ? "ok kept from an older version" : "ok absent"},
                      {"quit", "ok"}});
  EXPECT_TRUE(run.answeredAll()) << run.errors;
  const std::string file = (dir / "prefs.json").string();
  EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
  EXPECT_EQ(run.errors.rfind("warning: could not save preferences to " + file + " (", 0), 0u) << run.errors;
  EXPECT_EQ(run.exitCode, 1) << "the records of this run were lost at quit";

  // The player's file is as it was, and no temp file is left.
  EXPECT_EQ(readFile(io / "after"), c.seeded ? kSoundOn.dump(2) : "");
  std::string listing = readFile(io / "listing");
  EXPECT_EQ(listing.find(".tmp-"), std::string::npos) << listing;
}

INSTANTIATE_TEST_SUITE_P(Prefs, UnwritableDataFolder, ::testing::ValuesIn(kUnwritable),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::testing
