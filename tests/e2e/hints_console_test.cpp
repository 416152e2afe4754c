// The hints through the real binary's console: behind a loaded rewarded video
// from our house network, the two hints solve the level and the continue
// panel follows 1.5 s later; with no fill a hint only hides its panel.
#include <gtest/gtest.h>

#include "support/run_game.h"

namespace game::testing {
namespace {

TEST(HintsEndToEnd, TwoVideoHintsSolveTheLevelAndContinueFollows) {
  TempDir data;
  GameRun run = runGame({"--data-dir", data.path().string(), "--seed", "5", "--ads", "fill", "--scene",
                         "Scenes/EasyScene"},
                        "frames 1\n"
                        "ads\n"
                        "text Canvas/Panel/Button17/rast17text\n"
                        "wait 1.2\n"
                        "ads\n"
                        "tap Canvas/Hint1Panel/Hint1\n"
                        "ads\n"
                        "tap Canvas/Panel/Button1\n"  // 2: under the video
                        "ad-close\n"
                        "ads\n"
                        "wait 1.2\n"
                        "ads\n"
                        "shown Canvas/Hint1Panel\n"
                        "tap Canvas/Hint2Panel/Hint2\n"
                        "frames 1\n"
                        "text Canvas/Panel/Button18/rast18text\n"
                        "shown Canvas/ContinuePanel\n"
                        "wait 1.5\n"
                        "shown Canvas/ContinuePanel\n"
                        "ad-close\n"
                        "ad-close\n"
                        "tap Canvas/ContinuePanel/Continue\n"
                        "scene\n");
  ASSERT_EQ(run.lines.size(), 23u) << run.errors;
  const std::string target = run.lines[2];
  ASSERT_EQ(target.rfind("ok ", 0), 0u);
  const std::vector<std::string> expected{
      "ok",
      "ok banner=loading video=loading interstitials=1",
      target,
      "ok",
      "ok banner=loaded video=loaded interstitials=1",
      "ok",
      "ok banner=loaded video=showing interstitials=1",
      "error an advert is showing",
      "ok",
      "ok banner=loaded video=loading interstitials=1",
      "ok",
      "ok banner=loaded video=loaded interstitials=1",
      "ok false",
      "ok",
      "ok",
      target,
      "ok false",
      "ok",
      "ok true",
      "ok",
      "error no advert is showing",
      "ok",
      "ok Scenes/EasyScene1",
  };
  EXPECT_EQ(run.lines, expected);
  EXPECT_EQ(run.exitCode, 0);
}

TEST(HintsEndToEnd, WithNoFillAHintHidesItsPanelAndWritesNothing) {
  TempDir data;
  GameRun run = runGame({"--data-dir", data.path().string(), "--ads", "nofill", "--scene", "Scenes/MediumScene 1"},
                        "frames 1\n"
                        "text Canvas/Panel/Button13/rast13text\n"
                        "wait 5\n"
                        "ads\n"
                        "tap Canvas/Hint1Panel/Hint1\n"
                        "shown Canvas/Hint1Panel\n"
                        "shown Canvas/Hint2Panel\n"
                        "text Canvas/Panel/Button13/rast13text\n"
                        "ads\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 9u);
  EXPECT_EQ(run.lines[3], "ok banner=failed video=failed interstitials=1");
  EXPECT_EQ(run.lines[4], "ok");
  EXPECT_EQ(run.lines[5], "ok false");
  EXPECT_EQ(run.lines[6], "ok false");
  EXPECT_EQ(run.lines[7], run.lines[1]) << "slot A as it was";
  EXPECT_EQ(run.lines[8], run.lines[3]) << "no video was shown";
}

}  // namespace
}  // namespace game::testing
