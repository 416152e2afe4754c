// The headless console drives the real binary: a player's round of the first
// Easy level, the console's answers and errors, and bad flags.
#include <gtest/gtest.h>

#include "support/run_game.h"

namespace game::testing {
namespace {

// Tests append the button's number straight to this prefix, then the text below it: kBoard +
// "13/rast13text" is the path Canvas/Panel/Button13/rast13text. A slash at its end would break
// each of those paths.
const std::string kBoard = "Canvas/Panel/Button";

// Drops the first three characters, the "ok " of a good answer: "ok 42" gives "42", and a bare
// "ok" gives "". The prefix itself is not checked, so an error answer would come back with its
// first three letters cut off.
std::string value(const std::string& answer) { return answer.size() > 3 ? answer.substr(3) : ""; }

// Two launches share one seed and one scene. The first reads the drawn numbers, the second taps
// the solution and is held to the target the first one read.
TEST(ConsoleEndToEnd, SolvesTheFirstEasyLevelAndContinues) {
  TempDir data;
  // First read the candidates the seed draws.
  ScriptRun look = runScript({"--data-dir", data.path().string(), "--seed", "11", "--scene", "Scenes/EasyScene"},
                             {"frames 1",
                              {"r1", "text Canvas/Panel/Button1/rast1text"},
                              {"r5", "text Canvas/Panel/Button5/rast5text"},
                              {"r7", "text Canvas/Panel/Button7/rast7text"},
                              {"r11", "text Canvas/Panel/Button11/rast11text"},
                              {"target", "text Canvas/Panel/Button17/rast17text"}});
  // Both checks stop the test before the conversions below, where std::stoi would throw on the
  // empty text of a missing answer.
  ASSERT_EQ(look.exitCode, 0) << look.errors;
  ASSERT_TRUE(look.answeredAll());
  // Answers are looked up by the label of their step, the first half of a pair such as {"r1",
  // "text ..."}, and not by the command sent.
  int r1 = std::stoi(value(look["r1"])), r5 = std::stoi(value(look["r5"]));
  int r7 = std::stoi(value(look["r7"])), r11 = std::stoi(value(look["r11"]));
  // The taps below go 1, 5, 7, 11 into slots A, B, C, D, so the level asks for A * B + D - C. With
  // r1 = 3, r5 = 4, r7 = 5 and r11 = 2 the target would be 3 * 4 + 2 - 5 = 9.
  EXPECT_EQ(std::stoi(value(look["target"])), r1 * r5 + r11 - r7);

  // The same seed draws the same numbers: tap the solution and continue.
  ScriptRun play = runScript({"--data-dir", data.path().string(), "--seed", "11", "--scene", "Scenes/EasyScene",
                              "--script", "/dev/stdin"},
                             {{"start", "frames 1"},
                              {"slot A", "tap Canvas/Panel/Button1   # slot A"},
                              {"slot B", "tap Canvas/Panel/Button5"},
                              {"slot C", "tap Canvas/Panel/Button7"},
                              {"slot D", "tap Canvas/Panel/Button11"},
                              {"after the taps", "frames 1"},
                              {"result", "text Canvas/Panel/Button18/rast18text"},
                              {"continue at once", "shown Canvas/ContinuePanel"},
                              "wait 1.5",
                              {"continue later", "shown Canvas/ContinuePanel"},
                              "tap Canvas/ContinuePanel/Continue",
                              "scene",
                              "pref skor",
                              "quit"});
  // Under --script an error answer ends the run with code 1, so a 0 here also says that no command
  // in the list was refused.
  ASSERT_EQ(play.exitCode, 0) << play.errors;
  // A step given as a bare string has its own command as its label; "shown Canvas/ContinuePanel"
  // is sent twice and so needs two labels. The first tap carries a trailing # comment and must
  // still answer "ok". The result is compared with the target of the first launch, and the panel
  // must be hidden right after the last tap but shown 1.5 s later.
  expectAnswers(play, {{"start", "ok"},
                       {"slot A", "ok"},
                       {"slot B", "ok"},
                       {"slot C", "ok"},
                       {"slot D", "ok"},
                       {"after the taps", "ok"},
                       {"result", "ok " + value(look["target"])},
                       {"continue at once", "ok false"},
                       {"wait 1.5", "ok"},
                       {"continue later", "ok true"},
                       {"tap Canvas/ContinuePanel/Continue", "ok"},
                       {"scene", "ok Scenes/EasyScene1"},
                       {"pref skor", "ok 1"},
                       {"quit", "ok"}});
  EXPECT_TRUE(play.answeredAll());
  // The "pref skor" answer above comes from the running game. This reads the file once the process
  // has ended, so it shows that the score reached the data folder.
  EXPECT_NE(readFile(data / "prefs.json").find("\"skor\": 1"), std::string::npos);
}

// Two quick taps: the menu's Medium, then a candidate of the level it
// opens, with no frame between them.
TEST(ConsoleEndToEnd, ATapRightAfterALoadReachesTheNewLevel) {
  TempDir data;
  // With no --scene the run starts at the splash, and three frames bring it to the menu. Any tap
  // that failed would end the script, so the exit code below covers both taps.
  ScriptRun run = runScript({"--data-dir", data.path().string(), "--seed", "4", "--script", "/dev/stdin"},
                            {"frames 3",
                             "tap Canvas/Medium",
                             {"tap", "tap " + kBoard + "1"},
                             {"candidate", "text " + kBoard + "1/rast1text"},
                             {"slot A", "text " + kBoard + "13/rast13text   # slot A"},
                             "scene"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_TRUE(run.answeredAll());
  // A bare "ok" carries no number. It is ruled out first because two bare answers would make the
  // next comparison hold with nothing written to slot A.
  EXPECT_NE(run["candidate"], "ok");
  // Button13 shows slot A. Equal answers mean that the tap landed on the new level's candidate and
  // copied its number there, whatever the seed drew.
  EXPECT_EQ(run["slot A"], run["candidate"]);
  EXPECT_EQ(run["scene"], "ok Scenes/MediumScene");
}

// Good and bad commands share one run, which works because the console goes on after an error when
// --script is absent.
TEST(ConsoleEndToEnd, AnswersEveryCommandOnOneLine) {
  TempDir data;
  // "pref hangisahne" is asked on both sides of the first frame, since that frame writes the
  // record: "absent" before it, the scene's name without its "Scenes/" folder after it.
  ScriptRun run = runScript({"--data-dir", data.path().string(), "--seed", "3", "--scene", "Scenes/EasyScene"},
                            {"# a comment line",
                             "",
                             {"record before the first frame", "pref hangisahne"},
                             "frames 1",
                             {"record", "pref hangisahne"},
                             "speed Canvas/Correct",
                             "fill Canvas/Wrong",
                             "shown Canvas/Hint2Panel",
                             "tap Canvas/Hint2Panel/Hint2",
                             {"tap of nothing", "tap Canvas/Nothing"},
                             "tap Canvas/Title",
                             {"text of nothing", "text Canvas/Nothing"},
                             "frames x",
                             "wait -1",
                             "bogus",
                             "controls"});
  ASSERT_EQ(run.exitCode, 0) << "without --script errors do not stop the run";
  // The comment and the blank line get no answer: one more answer would be
  // a failure of runScript's.
  ASSERT_TRUE(run.answeredAll());
  // The three refused taps have different reasons: a control that is hidden, a path with no
  // object, and an object that is no control. Each answer names the path, so a script's reader can
  // tell which step went wrong.
  expectAnswers(run, {{"record before the first frame", "ok absent"},
                      {"frames 1", "ok"},
                      {"record", "ok EasyScene"},
                      {"speed Canvas/Correct", "ok 0"},
                      {"fill Canvas/Wrong", "ok 1"},
                      {"shown Canvas/Hint2Panel", "ok false"},
                      {"tap Canvas/Hint2Panel/Hint2", "error Canvas/Hint2Panel/Hint2 is hidden"},
                      {"tap of nothing", "error no object at Canvas/Nothing"},
                      {"tap Canvas/Title", "error Canvas/Title is not a control"},
                      {"text of nothing", "error no object at Canvas/Nothing"},
                      {"bogus", "error unknown command bogus"}});
  // rfind with position 0 can match at the very start and nowhere else, which makes it a prefix
  // test. The rest of the message is left free, so these two steps are not in the table above.
  EXPECT_EQ(run["frames x"].rfind("error frames needs", 0), 0u);
  EXPECT_EQ(run["wait -1"].rfind("error wait needs", 0), 0u);
  // The answer is one line of path=handler entries, so the checks look for single entries and
  // leave the rest of the level's controls open. The bare "Hint2" covers the panel's name and the
  // button's alike.
  const std::string controls = run["controls"];
  EXPECT_NE(controls.find("Canvas/Panel/Button1=butontiklandi1"), std::string::npos);
  EXPECT_NE(controls.find("Canvas/Hint1Panel/Hint1=ipucu1"), std::string::npos);
  EXPECT_EQ(controls.find("Hint2"), std::string::npos) << "hidden controls are not listed";
}

// The counterpart of the run without --script: the same kind of error now ends the game.
TEST(ConsoleEndToEnd, AScriptStopsAtItsFirstError) {
  TempDir data;
  ScriptRun run = runScript({"--data-dir", data.path().string(), "--scene", "Scenes/EasyScene", "--script",
                             "/dev/stdin"},
                            {{"before", "frames 1"}, "tap Canvas/Nothing", {"after", "frames 1"}});
  EXPECT_EQ(run.exitCode, 1);
  // kNoAnswer marks a step that must stay unanswered. The step after the error is such a one,
  // which is why this test does not ask for answeredAll().
  expectAnswers(run,
                {{"before", "ok"}, {"tap Canvas/Nothing", "error no object at Canvas/Nothing"}, {"after", kNoAnswer}});
}

// A bad flag or an unreadable script ends with code 2. A scene, scenes folder or ad tags file that
// cannot be used ends with code 1.
TEST(ConsoleEndToEnd, BadStartsGiveOneLineAndNoRun) {
  TempDir data;
  // The file is valid JSON with a value of the wrong scheme, so its case gets past the parser and
  // fails on the URL.
  data.write("bad-tags.json", R"j({"interstitial": "javascript:alert(1)"})j");
  // The message is a part of the expected error line, not the whole of it, which lets a case leave
  // out text that depends on the system.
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
      {{"--ad-tags"}, 2, "--ad-tags needs a value"},
      {{"--ad-tags", (data / "none.json").string()}, 1, "none.json: no ad tags file"},
      {{"--ad-tags", (data / "bad-tags.json").string()},
       1,
       "bad-tags.json: setting \"interstitial\" \"javascript:alert(1)\" is not an http or https URL"},
      {{"--script", data.path().string()}, 2, "cannot read the script " + data.path().string() + ": it is a folder"},
      {{"--script", (data / "none.txt").string()}, 2, "(No such file or directory)"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"--data-dir", data.path().string()};
    // The case's arguments go last so that a lone "--seed" or "--ad-tags" has nothing after it.
    // Placed first, it would be followed by "--data-dir" and no longer test a missing value.
    args.insert(args.end(), c.args.begin(), c.args.end());
    // A command is waiting on the input in every case, so the empty list of answers below shows
    // that the game stopped before it ran one.
    GameRun run = runGame(args, "frames 1\n");
    SCOPED_TRACE(c.message);
    EXPECT_EQ(run.exitCode, c.code);
    EXPECT_TRUE(run.lines.empty());
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    // Exactly one line break means one complete message, with no usage text or second error after
    // it.
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
  }
}

TEST(ConsoleEndToEnd, ABrokenSceneFileIsNamedAtLaunch) {
  TempDir scenes;
  scenes.write("Scenes/EasyScene.json", "{\"objects\": [ {\"path\": \"A\"} ");
  GameRun run = runGame({"--scenes-dir", scenes.path().string(), "--data-dir", (scenes / "data").string(), "--scene",
                         "Scenes/EasyScene"},
                        "frames 1\n");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find("EasyScene.json: not valid JSON at line 1"), std::string::npos) << run.errors;
}

// The first frame waits only for the scenes it shows; the rest are checked
// right after its answer, so a broken level stops the game before a tap can
// reach it, with its file named.
TEST(ConsoleEndToEnd, ABrokenSceneTheFirstFrameDoesNotShowIsNamedBeforeTheNextCommand) {
  TempDir scenes;
  // The copy comes first and the broken file replaces one scene in it. The other order would fail,
  // since this copy does not overwrite files that exist.
  std::filesystem::copy(TAPSUM_SCENES_DIR, scenes.path(), std::filesystem::copy_options::recursive);
  scenes.write("Scenes/animasyon.json", "{\"objects\": [ ");
  // On a new data folder the menu's Easy opens Scenes/animasyon, the broken scene, so these
  // commands would walk right into it if the game went on.
  GameRun run = runGame({"--scenes-dir", scenes.path().string(), "--data-dir", (scenes / "data").string()},
                        "frames 2\nscene\ntap Canvas/Easy\nframes 1\nscene\n");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.lines, std::vector<std::string>{"ok"}) << "the first frame answered, and nothing after it";
  EXPECT_NE(run.errors.find("animasyon.json: not valid JSON"), std::string::npos) << run.errors;
}

// The splash loads "Scenes/Menu" on its first frame; in a scenes folder
// without it the game cannot go on, and the run must not end as a success.
TEST(ConsoleEndToEnd, ASceneThatCannotBeLoadedEndsTheRunAsAFailure) {
  TempDir scenes;
  std::filesystem::copy(TAPSUM_SCENES_DIR, scenes.path(), std::filesystem::copy_options::recursive);
  // The splash scene stays in place, so the launch itself succeeds and the failure comes later,
  // from inside a frame.
  std::filesystem::remove(scenes / "Scenes/Menu.json");
  ScriptRun run = runScript({"--scenes-dir", scenes.path().string(), "--data-dir", (scenes / "data").string()},
                            {"frames 2", "scene"});
  // There is no --script here, so an error answer alone would leave the code at 0. The failed load
  // is what makes it 1.
  EXPECT_EQ(run.exitCode, 1);
  ASSERT_TRUE(run.answeredAll());
  EXPECT_NE(run["frames 2"].find("error scene \"Scenes/Menu\": no scene file"), std::string::npos) << run["frames 2"];
  // The console still answers after the failed load, but there is no current scene left, not even
  // the splash.
  EXPECT_EQ(run["scene"], "error no scene");
  EXPECT_NE(run.errors.find("Scenes/Menu"), std::string::npos) << run.errors;
}

}  // namespace
}  // namespace game::testing
