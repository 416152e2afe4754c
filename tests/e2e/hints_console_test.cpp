// The hints through the real binary's console: behind a loaded rewarded video
// from our house network, the two hints solve the level and the continue
// panel follows 1.5 s later; while the video loads a hint waits and is kept;
// with no fill a hint only hides its panel.
#include <gtest/gtest.h>

#include "support/run_game.h"

namespace game::testing {
namespace {

// One run follows the video through loading, loaded, showing, loading and loaded again, so each
// step depends on the waits and closes before it.
TEST(HintsEndToEnd, TwoVideoHintsSolveTheLevelAndContinueFollows) {
  TempDir data;
  // Repeated commands such as "ads" and "wait 1.2" get labels of their own, since the answers are
  // looked up by label. The second wait is needed because closing the video starts a new load, and
  // a hint tapped during a load is refused.
  ScriptRun run = runScript({"--data-dir", data.path().string(), "--seed", "5", "--ads", "fill", "--scene",
                             "Scenes/EasyScene"},
                            {"frames 1",
                             {"ads at start", "ads"},
                             {"target", "text Canvas/Panel/Button17/rast17text"},
                             {"fill time", "wait 1.2"},
                             {"ads filled", "ads"},
                             "tap Canvas/Hint1Panel/Hint1",
                             {"ads in the video", "ads"},
                             {"tap under the video", "tap Canvas/Panel/Button1"},
                             {"close the video", "ad-close"},
                             {"ads after the video", "ads"},
                             {"refill time", "wait 1.2"},
                             {"ads refilled", "ads"},
                             "shown Canvas/Hint1Panel",
                             "tap Canvas/Hint2Panel/Hint2",
                             {"after hint 2", "frames 1"},
                             {"result", "text Canvas/Panel/Button18/rast18text"},
                             {"continue at once", "shown Canvas/ContinuePanel"},
                             "wait 1.5",
                             {"continue later", "shown Canvas/ContinuePanel"},
                             {"close an interstitial", "ad-close"},
                             {"close with none showing", "ad-close"},
                             "tap Canvas/ContinuePanel/Continue",
                             "scene"});
  ASSERT_TRUE(run.answeredAll()) << run.errors;
  const std::string target = run["target"];
  // The result is later compared with this whole answer, "ok " included. If both commands failed
  // with the same error they would match too, so the target must be a good answer first.
  ASSERT_EQ(target.rfind("ok ", 0), 0u);
  // While the video shows, a tap on the board is refused, and "ad-close" must come before play
  // goes on. After hint 2 a single close is enough: the next one finds no advert. The tap on
  // Continue comes after both closes, as an advert still open would refuse it like the tap under
  // the video. The interstitials count stays at 1 in each of the five "ads" answers.
  expectAnswers(run, {
                         {"frames 1", "ok"},
                         {"ads at start", "ok banner=loading video=loading interstitials=1"},
                         {"fill time", "ok"},
                         {"ads filled", "ok banner=loaded video=loaded interstitials=1"},
                         {"tap Canvas/Hint1Panel/Hint1", "ok"},
                         {"ads in the video", "ok banner=loaded video=showing interstitials=1"},
                         {"tap under the video", "error an advert is showing"},
                         {"close the video", "ok"},
                         {"ads after the video", "ok banner=loaded video=loading interstitials=1"},
                         {"refill time", "ok"},
                         {"ads refilled", "ok banner=loaded video=loaded interstitials=1"},
                         {"shown Canvas/Hint1Panel", "ok false"},
                         {"tap Canvas/Hint2Panel/Hint2", "ok"},
                         {"after hint 2", "ok"},
                         {"result", target},
                         {"continue at once", "ok false"},
                         {"wait 1.5", "ok"},
                         {"continue later", "ok true"},
                         {"close an interstitial", "ok"},
                         {"close with none showing", "error no advert is showing"},
                         {"tap Canvas/ContinuePanel/Continue", "ok"},
                         {"scene", "ok Scenes/EasyScene1"},
                     });
  // Two answers in this run are errors on purpose. They leave the exit code at 0 because the run
  // has no --script.
  EXPECT_EQ(run.exitCode, 0);
}

// Each hint is tapped twice, once during a load and once after it. The early tap must answer an
// error and leave the hint's panel on screen, so that the player can tap it again.
TEST(HintsEndToEnd, WhileTheVideoLoadsAHintWaitsAndIsKept) {
  TempDir data;
  // Slot A is read before and after the early tap to show that the refused hint wrote nothing. The
  // "ad-close" ends the first video and starts the next load, which gives hint 2 its own early
  // tap.
  ScriptRun run = runScript({"--data-dir", data.path().string(), "--seed", "1", "--scene", "Scenes/EasyScene"},
                            {"frames 1",
                             {"slot A", "text Canvas/Panel/Button13/rast13text"},
                             {"hint 1 early", "tap Canvas/Hint1Panel/Hint1"},
                             {"hint 1 kept", "shown Canvas/Hint1Panel"},
                             {"slot A kept", "text Canvas/Panel/Button13/rast13text"},
                             {"ads loading", "ads"},
                             "wait 1",
                             {"hint 1 loaded", "tap Canvas/Hint1Panel/Hint1"},
                             "ad-close",
                             {"hint 2 while the next loads", "tap Canvas/Hint2Panel/Hint2"},
                             {"hint 2 kept", "shown Canvas/Hint2Panel"},
                             {"wait for the next", "wait 1"},
                             {"hint 2 loaded", "tap Canvas/Hint2Panel/Hint2"}});
  ASSERT_TRUE(run.answeredAll()) << run.errors;
  // Hint 2's early tap is refused for the loading video and not for an open advert, so the close
  // before it took effect without a frame between them. The two waits are not in this table;
  // answeredAll() covers them.
  expectAnswers(run, {{"hint 1 early", "error the hint's video is still loading"},
                      {"hint 1 kept", "ok true"},
                      {"ads loading", "ok banner=loading video=loading interstitials=1"},
                      {"hint 1 loaded", "ok"},
                      {"ad-close", "ok"},
                      {"hint 2 while the next loads", "error the hint's video is still loading"},
                      {"hint 2 kept", "ok true"},
                      {"hint 2 loaded", "ok"}});
  // The slot's text is compared with itself and not with a fixed value, so the test does not
  // depend on what the seed draws.
  EXPECT_EQ(run["slot A kept"], run["slot A"]);
  EXPECT_EQ(run.exitCode, 0);
}

// A failed load must not lock the player out: the tap is accepted, unlike during a load, but it
// gives no help.
TEST(HintsEndToEnd, WithNoFillAHintHidesItsPanelAndWritesNothing) {
  TempDir data;
  // The space belongs to the scene's name, which is passed as one argument. No seed is given, so
  // the numbers may differ from run to run and slot A can be compared only within this one. The
  // wait of 5 s lets the loads end before the first "ads".
  ScriptRun run = runScript({"--data-dir", data.path().string(), "--ads", "nofill", "--scene", "Scenes/MediumScene 1"},
                            {"frames 1",
                             {"slot A", "text Canvas/Panel/Button13/rast13text"},
                             "wait 5",
                             {"ads before", "ads"},
                             "tap Canvas/Hint1Panel/Hint1",
                             "shown Canvas/Hint1Panel",
                             "shown Canvas/Hint2Panel",
                             {"slot A after", "text Canvas/Panel/Button13/rast13text"},
                             {"ads after", "ads"}});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_TRUE(run.answeredAll());
  // Hint 2's panel must not be shown either. After a watched video hint 1 leads on to hint 2, but
  // here the tap ends the help.
  expectAnswers(run, {{"ads before", "ok banner=failed video=failed interstitials=1"},
                      {"tap Canvas/Hint1Panel/Hint1", "ok"},
                      {"shown Canvas/Hint1Panel", "ok false"},
                      {"shown Canvas/Hint2Panel", "ok false"}});
  EXPECT_EQ(run["slot A after"], run["slot A"]) << "slot A as it was";
  // The whole status line must be unchanged: the video is still "failed", with no new load begun,
  // and the interstitials count is the same.
  EXPECT_EQ(run["ads after"], run["ads before"]) << "no video was shown";
}

}  // namespace
}  // namespace game::testing
