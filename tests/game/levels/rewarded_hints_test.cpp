// What a rewarded hint asks of the video handle: whether a video is loaded,
// then, only if one is, to show it. A hint never asks for a load, every use
// asks again, and while the video is still loading the hints wait: they say
// so and take no tap. The SDK is a recording double on the first Easy
// level's real scene.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/game_fixture.h"
#include "support/recording_ad_sdk.h"

namespace game::testing {
namespace {

using Log = std::vector<std::string>;

const std::string kHint1 = "Canvas/Hint1Panel/Hint1";
const std::string kHint2 = "Canvas/Hint2Panel/Hint2";
const std::string kSlotA = "Canvas/Panel/Button13/rast13text";
const std::string kSlotD = "Canvas/Panel/Button16/rast16text";

class RewardedHintsTest : public GameFixture {
 protected:
  void SetUp() override {
    //                  r1 r2 r3 r4 r5 r6 r7 r8 r9 r10 r11 r12
    random.queued = {6, 1, 1, 1, 3, 1, 2, 1, 1, 1, 5, 1};  // target 6 × 3 + 5 − 2 = 21
    open("Scenes/EasyScene");
    frames(1);
    sdk.log.clear();
  }
  void TearDown() override { close(); }
  AdSdk* adNetwork() override { return &sdk; }

  Log taken() {
    Log out = sdk.log;
    sdk.log.clear();
    return out;
  }

  // Whether the picture has a text `label` in it.
  bool drawn(std::string_view label) {
    const auto& commands = session_->canvas().draw().commands();
    return std::any_of(commands.begin(), commands.end(), [label](const DrawCommand& c) { return c.text == label; });
  }

  RecordingAdSdk sdk;
};

TEST_F(RewardedHintsTest, WithoutAVideoAHintOnlyAsks) {
  ASSERT_EQ(tap(kHint1), Runtime::TapResult::Ok);
  EXPECT_EQ(taken(), Log{"video.isLoaded"}) << "no show, and no load asked for";
  EXPECT_FALSE(shown("Canvas/Hint1Panel"));
  frames(600);
  EXPECT_EQ(taken(), Log{}) << "the hint waits for nothing";
}

TEST_F(RewardedHintsTest, WhileTheVideoLoadsBothHintsWaitAndKeepTheirPanels) {
  sdk.videoLoading = true;
  const std::string slotA = text(kSlotA);
  EXPECT_EQ(tap(kHint1), Runtime::TapResult::Waiting);
  EXPECT_TRUE(drawn("Video hint: loading...")) << "the hint says it waits";
  EXPECT_FALSE(drawn("Video hint: fill A and B"));
  runtime_->scene().object("Canvas/Hint1Panel")->setShown(false);
  runtime_->scene().object("Canvas/Hint2Panel")->setShown(true);
  EXPECT_EQ(tap(kHint2), Runtime::TapResult::Waiting);
  runtime_->scene().object("Canvas/Hint2Panel")->setShown(false);
  runtime_->scene().object("Canvas/Hint1Panel")->setShown(true);
  EXPECT_EQ(taken(), Log{}) << "a waiting hint asks the SDK nothing";
  EXPECT_TRUE(shown("Canvas/Hint1Panel")) << "the hint is kept for when the video comes";
  EXPECT_EQ(text(kSlotA), slotA);

  sdk.videoLoading = false;
  sdk.videoReady = true;
  EXPECT_TRUE(drawn("Video hint: fill A and B"));
  ASSERT_EQ(tap(kHint1), Runtime::TapResult::Ok);
  EXPECT_EQ(taken(), (Log{"video.isLoaded", "video.show"}));
  EXPECT_EQ(text(kSlotA), "6");
}

TEST_F(RewardedHintsTest, WithAVideoEveryUseAsksShowsAndFillsAtOnce) {
  sdk.videoReady = true;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    setText(kSlotA, "?");
    setText(kSlotD, "?");
    ASSERT_EQ(tap(kHint1), Runtime::TapResult::Ok);
    EXPECT_EQ(taken(), (Log{"video.isLoaded", "video.show"}));
    EXPECT_EQ(text(kSlotA), "6") << "filled in the same call, before any reward";
    ASSERT_EQ(tap(kHint2), Runtime::TapResult::Ok);
    EXPECT_EQ(taken(), (Log{"video.isLoaded", "video.show"}));
    EXPECT_EQ(text(kSlotD), "5");
  }
  frames(1);
  EXPECT_EQ(text("Canvas/Panel/Button18/rast18text"), "21");
}

}  // namespace
}  // namespace game::testing
