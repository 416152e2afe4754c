// The real binary from launch: splash, menu, the mute state across scenes and
// relaunches, the audio command and quitting.
#include <gtest/gtest.h>

#include "support/run_game.h"

namespace game::testing {
namespace {

TEST(MenuEndToEnd, LaunchReachesTheMenuWithSoundOnAndNoMutedRecord) {
  TempDir data;
  GameRun run = runGame({"--data-dir", data.path().string(), "--seed", "1"},
                        "scene\n"
                        "frames 1\n"
                        "scene\n"
                        "frames 5\n"
                        "pref MUTED\n"
                        "audio\n"
                        "shown Canvas/Mute\n"
                        "shown Canvas/Unmute\n"
                        "controls\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  std::vector<std::string> expected{
      "ok Scenes/Splash", "ok", "ok Scenes/Menu", "ok", "ok absent", "ok paused=false clicks=0", "ok true",
      "ok false",
      "ok Canvas/Easy=butonsesi,Easy Canvas/Medium=butonsesi,Medium Canvas/Hard=butonsesi,Hard "
      "Canvas/SoHard=butonsesi,SoHard Canvas/Mute=mutepress,seskapamabuton,butonsesi "
      "Canvas/Quit=butonsesi,cikis"};
  EXPECT_EQ(run.lines, expected);
  EXPECT_EQ(run.errors, "");
}

TEST(MenuEndToEnd, TheMuteHoldsInLevelsQuitSavesItAndARelaunchStartsMuted) {
  TempDir data;
  GameRun first = runGame({"--data-dir", data.path().string(), "--script", "/dev/stdin"},
                          "frames 2\n"
                          "tap Canvas/Mute\n"
                          "audio\n"
                          "tap Canvas/Medium\n"
                          "scene\n"
                          "frames 10\n"
                          "audio\n");
  ASSERT_EQ(first.exitCode, 0) << first.errors;
  EXPECT_EQ(first.lines, (std::vector<std::string>{"ok", "ok", "ok paused=true clicks=1", "ok",
                                                   "ok Scenes/MediumScene", "ok", "ok paused=true clicks=2"}));

  ASSERT_NE(readFile(data / "prefs.json").find("\"MUTED\": 1"), std::string::npos);
  GameRun relaunch = runGame({"--data-dir", data.path().string(), "--script", "/dev/stdin"},
                             "frames 1\n"  // the splash
                             "audio\n"    // the menu is built but starts with the next frame
                             "frames 1\n"
                             "audio\n"
                             "shown Canvas/Unmute\n"
                             "shown Canvas/Mute\n"
                             "tap Canvas/Quit\n"
                             "scene\n");  // never run: the game has ended
  ASSERT_EQ(relaunch.exitCode, 0) << relaunch.errors;
  EXPECT_EQ(relaunch.lines,
            (std::vector<std::string>{"ok", "ok paused=false clicks=0", "ok", "ok paused=true clicks=0", "ok true",
                                      "ok false", "ok"}));

  GameRun unmute = runGame({"--data-dir", data.path().string()},
                           "frames 2\n"
                           "tap Canvas/Unmute\n"
                           "audio\n"
                           "tap Canvas/Quit\n"
                           "audio\n");
  ASSERT_EQ(unmute.exitCode, 0) << unmute.errors;
  EXPECT_EQ(unmute.lines, (std::vector<std::string>{"ok", "ok", "ok paused=false clicks=1", "ok"}));
  EXPECT_NE(readFile(data / "prefs.json").find("\"MUTED\": 0"), std::string::npos) << "saved at quit";
}

TEST(MenuEndToEnd, EasyGoesToTheTutorialFirstAndToTheEasyTierOnceATierHasRun) {
  TempDir data;
  GameRun run = runGame({"--data-dir", data.path().string(), "--seed", "2"},
                        "frames 2\n"
                        "tap Canvas/Easy\n"
                        "scene\n"
                        "pref hangisahne\n"
                        "quit\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.lines, (std::vector<std::string>{"ok", "ok", "ok Scenes/animasyon", "ok absent", "ok"}));

  GameRun tier = runGame({"--data-dir", data.path().string(), "--seed", "2"},
                         "frames 2\n"
                         "tap Canvas/SoHard\n"
                         "frames 1\n"
                         "pref hangisahne\n");
  ASSERT_EQ(tier.exitCode, 0) << tier.errors;
  EXPECT_EQ(tier.lines.back(), "ok SoHardScene");

  GameRun again = runGame({"--data-dir", data.path().string(), "--seed", "2"},
                          "frames 2\n"
                          "tap Canvas/Easy\n"
                          "scene\n"
                          "frames 1\n"
                          "tap Canvas/MenuButton\n"
                          "scene\n");
  ASSERT_EQ(again.exitCode, 0) << again.errors;
  EXPECT_EQ(again.lines,
            (std::vector<std::string>{"ok", "ok", "ok Scenes/EasyScene", "ok", "ok", "ok Scenes/Menu"}));
}

}  // namespace
}  // namespace game::testing
