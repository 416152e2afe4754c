// The headless console drives the real binary: a player's round of the first
// Easy level, the console's answers and errors, and bad flags.
#include <gtest/gtest.h>

#include "support/run_game.h"

namespace game::testing {
namespace {

const std::string kBoard = "Canvas/Panel/Button";

std::string value(const std::string& answer) { return answer.size() > 3 ? answer.substr(3) : ""; }

TEST(ConsoleEndToEnd, SolvesTheFirstEasyLevelAndContinues) {
  TempDir data;
  // First read the candidates the seed draws.
  GameRun look = runGame({"--data-dir", data.path().string(), "--seed", "11", "--scene", "Scenes/EasyScene"},
                         "frames 1\n"
                         "text Canvas/Panel/Button1/rast1text\n"
                         "text Canvas/Panel/Button5/rast5text\n"
                         "text Canvas/Panel/Button7/rast7text\n"
                         "text Canvas/Panel/Button11/rast11text\n"
                         "text Canvas/Panel/Button17/rast17text\n");
  ASSERT_EQ(look.exitCode, 0) << look.errors;
  ASSERT_EQ(look.lines.size(), 6u);
  int r1 = std::stoi(value(look.lines[1])), r5 = std::stoi(value(look.lines[2]));
  int r7 = std::stoi(value(look.lines[3])), r11 = std::stoi(value(look.lines[4]));
  EXPECT_EQ(std::stoi(value(look.lines[5])), r1 * r5 + r11 - r7);

  // The same seed draws the same numbers: tap the solution and continue.
  GameRun play = runGame({"--data-dir", data.path().string(), "--seed", "11", "--scene", "Scenes/EasyScene",
                          "--script", "/dev/stdin"},
                         "frames 1\n"
                         "tap Canvas/Panel/Button1   # slot A\n"
                         "tap Canvas/Panel/Button5\n"
                         "tap Canvas/Panel/Button7\n"
                         "tap Canvas/Panel/Button11\n"
                         "frames 1\n"
                         "text Canvas/Panel/Button18/rast18text\n"
                         "shown Canvas/ContinuePanel\n"
                         "wait 1.5\n"
                         "shown Canvas/ContinuePanel\n"
                         "tap Canvas/ContinuePanel/Continue\n"
                         "scene\n"
                         "pref skor\n"
                         "quit\n");
  ASSERT_EQ(play.exitCode, 0) << play.errors;
  std::vector<std::string> expected{"ok", "ok", "ok", "ok", "ok", "ok", "ok " + value(look.lines[5]),
                                    "ok false", "ok", "ok true", "ok", "ok Scenes/EasyScene1", "ok 1", "ok"};
  EXPECT_EQ(play.lines, expected);
  EXPECT_NE(readFile(data / "prefs.json").find("\"skor\": 1"), std::string::npos);
}

// Two quick taps: the menu's Medium, then a candidate of the level it
// opens, with no frame between them.
TEST(ConsoleEndToEnd, ATapRightAfterALoadReachesTheNewLevel) {
  TempDir data;
  GameRun run = runGame({"--data-dir", data.path().string(), "--seed", "4", "--script", "/dev/stdin"},
                        "frames 3\n"
                        "tap Canvas/Medium\n"
                        "tap " + kBoard + "1\n"
                        "text " + kBoard + "1/rast1text\n"
                        "text " + kBoard + "13/rast13text   # slot A\n"
                        "scene\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 6u);
  EXPECT_NE(run.lines[3], "ok");
  EXPECT_EQ(run.lines[4], run.lines[3]);
  EXPECT_EQ(run.lines[5], "ok Scenes/MediumScene");
}

TEST(ConsoleEndToEnd, AnswersEveryCommandOnOneLine) {
  TempDir data;
  GameRun run = runGame({"--data-dir", data.path().string(), "--seed", "3", "--scene", "Scenes/EasyScene"},
                        "# a comment line\n"
                        "\n"
                        "pref hangisahne\n"
                        "frames 1\n"
                        "pref hangisahne\n"
                        "speed Canvas/Correct\n"
                        "fill Canvas/Wrong\n"
                        "shown Canvas/Hint2Panel\n"
                        "tap Canvas/Hint2Panel/Hint2\n"
                        "tap Canvas/Nothing\n"
                        "tap Canvas/Title\n"
                        "text Canvas/Nothing\n"
                        "frames x\n"
                        "wait -1\n"
                        "bogus\n"
                        "controls\n");
  ASSERT_EQ(run.exitCode, 0) << "without --script errors do not stop the run";
  ASSERT_EQ(run.lines.size(), 14u);
  EXPECT_EQ(run.lines[0], "ok absent");
  EXPECT_EQ(run.lines[1], "ok");
  EXPECT_EQ(run.lines[2], "ok EasyScene");
  EXPECT_EQ(run.lines[3], "ok 0");
  EXPECT_EQ(run.lines[4], "ok 1");
  EXPECT_EQ(run.lines[5], "ok false");
  EXPECT_EQ(run.lines[6], "error Canvas/Hint2Panel/Hint2 is hidden");
  EXPECT_EQ(run.lines[7], "error no object at Canvas/Nothing");
  EXPECT_EQ(run.lines[8], "error Canvas/Title is not a control");
  EXPECT_EQ(run.lines[9], "error no object at Canvas/Nothing");
  EXPECT_EQ(run.lines[10].rfind("error frames needs", 0), 0u);
  EXPECT_EQ(run.lines[11].rfind("error wait needs", 0), 0u);
  EXPECT_EQ(run.lines[12], "error unknown command bogus");
  EXPECT_NE(run.lines[13].find("Canvas/Panel/Button1=butontiklandi1"), std::string::npos);
  EXPECT_NE(run.lines[13].find("Canvas/Hint1Panel/Hint1=ipucu1"), std::string::npos);
  EXPECT_EQ(run.lines[13].find("Hint2"), std::string::npos) << "hidden controls are not listed";
}

TEST(ConsoleEndToEnd, AScriptStopsAtItsFirstError) {
  TempDir data;
  GameRun run = runGame({"--data-dir", data.path().string(), "--scene", "Scenes/EasyScene", "--script",
                         "/dev/stdin"},
                        "frames 1\ntap Canvas/Nothing\nframes 1\n");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.lines, (std::vector<std::string>{"ok", "error no object at Canvas/Nothing"}));
}

TEST(ConsoleEndToEnd, BadStartsGiveOneLineAndNoRun) {
  TempDir data;
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string message;
  } cases[] = {
      {{"--seed", "abc"}, 2, "--seed needs a whole number"},
      {{"--seed"}, 2, "--seed needs a value"},
      {{"--frobnicate"}, 2, "unknown flag \"--frobnicate\""},
      {{"--scene", "Scenes/Nowhere"}, 1, "no scene file"},
      {{"--scene", "../../etc/passwd"}, 1, "the path has a \".\" or \"..\" part"},
      {{"--scenes-dir", data.path().string()}, 1, "no scene files in"},
      {{"--ads", "always"}, 2, "--ads needs fill, nofill or slow, not \"always\""},
      {{"--ad-latency", "-1"}, 2, "--ad-latency needs a number of seconds from 0 to 3600, not \"-1\""},
      {{"--ad-latency", "1s"}, 2, "--ad-latency needs a number of seconds"},
      {{"--script", data.path().string()}, 2, "cannot read the script " + data.path().string() + ": it is a folder"},
      {{"--script", (data / "none.txt").string()}, 2, "(No such file or directory)"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"--data-dir", data.path().string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    GameRun run = runGame(args, "frames 1\n");
    SCOPED_TRACE(c.message);
    EXPECT_EQ(run.exitCode, c.code);
    EXPECT_TRUE(run.lines.empty());
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
  }
}

TEST(ConsoleEndToEnd, ABrokenSceneFileIsNamedAtLaunch) {
  TempDir scenes;
  scenes.write("Scenes/EasyScene.json", "{\"objects\": [ {\"path\": \"A\"} ");
  GameRun run = runGame({"--scenes-dir", scenes.path().string(), "--data-dir", (scenes / "data").string(),
                         "--scene", "Scenes/EasyScene"},
                        "frames 1\n");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find("EasyScene.json: not valid JSON at line 1"), std::string::npos) << run.errors;
}

// The splash loads "Scenes/Menu" on its first frame; in a scenes folder
// without it the game cannot go on, and the run must not end as a success.
TEST(ConsoleEndToEnd, ASceneThatCannotBeLoadedEndsTheRunAsAFailure) {
  TempDir scenes;
  std::filesystem::copy(TAPSUM_SCENES_DIR, scenes.path(), std::filesystem::copy_options::recursive);
  std::filesystem::remove(scenes / "Scenes/Menu.json");
  GameRun run = runGame({"--scenes-dir", scenes.path().string(), "--data-dir", (scenes / "data").string()},
                        "frames 2\nscene\n");
  EXPECT_EQ(run.exitCode, 1);
  ASSERT_EQ(run.lines.size(), 2u);
  EXPECT_NE(run.lines[0].find("error scene \"Scenes/Menu\": no scene file"), std::string::npos) << run.lines[0];
  EXPECT_EQ(run.lines[1], "error no scene");
  EXPECT_NE(run.errors.find("Scenes/Menu"), std::string::npos) << run.errors;
}

}  // namespace
}  // namespace game::testing
