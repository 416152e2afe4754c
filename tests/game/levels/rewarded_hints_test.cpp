// What a rewarded hint asks of the video handle: whether a video is loaded,
// then, only if one is, to show it. A hint never asks for a load and waits
// for nothing, and every use asks again. The SDK is a recording double on
// the first Easy level's real scene.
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

  RecordingAdSdk sdk;
};

TEST_F(RewardedHintsTest, WithoutAVideoAHintOnlyAsks) {
  ASSERT_EQ(tap(kHint1), Runtime::TapResult::Ok);
  EXPECT_EQ(taken(), Log{"video.isLoaded"}) << "no show, and no load asked for";
  EXPECT_FALSE(shown("Canvas/Hint1Panel"));
  frames(600);
  EXPECT_EQ(taken(), Log{}) << "the hint waits for nothing";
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
