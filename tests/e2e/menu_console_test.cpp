// The real binary from launch: splash, menu, the mute state across scenes and
// relaunches, the audio command and quitting.
#include <gtest/gtest.h>

#include "support/run_game.h"

namespace game::testing {
namespace {

TEST(MenuEndToEnd, LaunchReachesTheMenuWithSoundOnAndNoMutedRecord) {
  TempDir data;
  // The first "scene" is asked before any frame has run, so it still finds the splash. One frame
  // later the menu is the current scene.
  ScriptRun run = runScript({"--data-dir", data.path().string(), "--seed", "1"}, {{"at launch", "scene"},
                                                                                  "frames 1",
                                                                                  {"after the splash", "scene"},
                                                                                  "frames 5",
                                                                                  "pref MUTED",
                                                                                  "audio",
                                                                                  "shown Canvas/Mute",
                                                                                  "shown Canvas/Unmute",
                                                                                  "controls"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // Entries are separated by spaces and one control's handlers by commas, so Mute has three. The
  // line is compared whole: a new button, another handler or a changed order in the menu must be
  // followed here. Unmute is missing because it is hidden while the sound is on.
  const std::string controls =
      "ok Canvas/Easy=butonsesi,Easy Canvas/Medium=butonsesi,Medium Canvas/Hard=butonsesi,Hard "
      "Canvas/SoHard=butonsesi,SoHard Canvas/Mute=mutepress,seskapamabuton,butonsesi Canvas/Quit=butonsesi,cikis "
      "Canvas/English=butonsesi,English Canvas/Turkish=butonsesi,Turkish";
  // With no MUTED record the sound is on, so "absent" is a normal state of a new player's data and
  // must not be read as muted.
  expectAnswers(run, {{"at launch", "ok Scenes/Splash"},
                      {"frames 1", "ok"},
                      {"after the splash", "ok Scenes/Menu"},
                      {"frames 5", "ok"},
                      {"pref MUTED", "ok absent"},
                      {"audio", "ok paused=false clicks=0"},
                      {"shown Canvas/Mute", "ok true"},
                      {"shown Canvas/Unmute", "ok false"},
                      {"controls", controls}});
  EXPECT_TRUE(run.answeredAll());
  EXPECT_EQ(run.errors, "");
}

// Three launches share one data folder and build on each other: the first mutes, the second must
// start muted, and the third takes the mute back. Their order cannot be changed.
TEST(MenuEndToEnd, TheMuteHoldsInLevelsQuitSavesItAndARelaunchStartsMuted) {
  TempDir data;
  ScriptRun first = runScript({"--data-dir", data.path().string(), "--script", "/dev/stdin"},
                              {"frames 2",
                               "tap Canvas/Mute",
                               {"audio in the menu", "audio"},
                               "tap Canvas/Medium",
                               "scene",
                               "frames 10",
                               {"audio in the level", "audio"}});
  ASSERT_EQ(first.exitCode, 0) << first.errors;
  // The click count goes from 1 to 2 with the tap on Medium, so clicks are counted while the audio
  // is paused as well. The "scene" right after that tap already names the level, before a frame
  // has run in it.
  expectAnswers(first, {{"frames 2", "ok"},
                        {"tap Canvas/Mute", "ok"},
                        {"audio in the menu", "ok paused=true clicks=1"},
                        {"tap Canvas/Medium", "ok"},
                        {"scene", "ok Scenes/MediumScene"},
                        {"frames 10", "ok"},
                        {"audio in the level", "ok paused=true clicks=2"}});
  EXPECT_TRUE(first.answeredAll());

  // The first script has no quit, so the record must be on disk after a run that ended with its
  // input too. A failure stops the test here, since the relaunch would have no mute to find.
  ASSERT_NE(readFile(data / "prefs.json").find("\"MUTED\": 1"), std::string::npos);
  ScriptRun relaunch = runScript({"--data-dir", data.path().string(), "--script", "/dev/stdin"},
                                 {{"the splash", "frames 1"},
                                  // The menu is built but starts with the next frame.
                                  {"audio before the menu starts", "audio"},
                                  {"the menu", "frames 1"},
                                  {"audio in the menu", "audio"},
                                  "shown Canvas/Unmute",
                                  "shown Canvas/Mute",
                                  "tap Canvas/Quit",
                                  "scene"});
  ASSERT_EQ(relaunch.exitCode, 0) << relaunch.errors;
  // The saved mute is applied when the menu starts, not at launch: "paused" is false after the
  // first frame and true after the second. The click count starts again from 0 in each process.
  // Quit leaves the last command unanswered, yet the exit code is 0 even under --script.
  expectAnswers(relaunch, {{"the splash", "ok"},
                           {"audio before the menu starts", "ok paused=false clicks=0"},
                           {"the menu", "ok"},
                           {"audio in the menu", "ok paused=true clicks=0"},
                           {"shown Canvas/Unmute", "ok true"},
                           {"shown Canvas/Mute", "ok false"},
                           {"tap Canvas/Quit", "ok"},
                           {"scene", kNoAnswer}});  // the game has ended

  // The folder still holds the mute, so Unmute is the button on screen and can be tapped.
  ScriptRun unmute = runScript({"--data-dir", data.path().string()},
                               {"frames 2", "tap Canvas/Unmute", "audio", "tap Canvas/Quit", {"after quit", "audio"}});
  ASSERT_EQ(unmute.exitCode, 0) << unmute.errors;
  expectAnswers(unmute, {{"frames 2", "ok"},
                         {"tap Canvas/Unmute", "ok"},
                         {"audio", "ok paused=false clicks=1"},
                         {"tap Canvas/Quit", "ok"},
                         {"after quit", kNoAnswer}});
  // Unmuting writes a 0 and does not remove the record, so from now on the data differs from the
  // "absent" of a first launch.
  EXPECT_NE(readFile(data / "prefs.json").find("\"MUTED\": 0"), std::string::npos) << "saved at quit";
}

// What Easy opens depends on the hangisahne record, so the three launches share a folder: the
// first has no record, the second writes one, and the third finds it.
TEST(MenuEndToEnd, EasyGoesToTheTutorialFirstAndToTheEasyTierOnceATierHasRun) {
  TempDir data;
  ScriptRun run = runScript({"--data-dir", data.path().string(), "--seed", "2"},
                            {"frames 2", "tap Canvas/Easy", "scene", "pref hangisahne", "quit"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // The tap on Easy by itself writes no record. If it did, the next launch would not start from a
  // new player's data.
  expectAnswers(run, {{"frames 2", "ok"},
                      {"tap Canvas/Easy", "ok"},
                      {"scene", "ok Scenes/animasyon"},
                      {"pref hangisahne", "ok absent"},
                      {"quit", "ok"}});
  EXPECT_TRUE(run.answeredAll());

  // The frame after the tap is needed, since a level writes its record on its first frame and not
  // when it is loaded.
  ScriptRun tier = runScript({"--data-dir", data.path().string(), "--seed", "2"},
                             {"frames 2", "tap Canvas/SoHard", "frames 1", "pref hangisahne"});
  ASSERT_EQ(tier.exitCode, 0) << tier.errors;
  EXPECT_EQ(tier["pref hangisahne"], "ok SoHardScene");

  // The record names SoHardScene, yet Easy opens EasyScene: any tier's record is enough to pass
  // the tutorial, and it does not choose the level. The frame before the tap on MenuButton lets
  // the level start first.
  ScriptRun again = runScript({"--data-dir", data.path().string(), "--seed", "2"},
                              {"frames 2",
                               "tap Canvas/Easy",
                               {"after Easy", "scene"},
                               "frames 1",
                               "tap Canvas/MenuButton",
                               {"after the menu button", "scene"}});
  ASSERT_EQ(again.exitCode, 0) << again.errors;
  // Going back through the level's own button must lead to the menu and not to the splash.
  expectAnswers(again, {{"frames 2", "ok"},
                        {"tap Canvas/Easy", "ok"},
                        {"after Easy", "ok Scenes/EasyScene"},
                        {"frames 1", "ok"},
                        {"tap Canvas/MenuButton", "ok"},
                        {"after the menu button", "ok Scenes/Menu"}});
  EXPECT_TRUE(again.answeredAll());
}

}  // namespace
}  // namespace game::testing
