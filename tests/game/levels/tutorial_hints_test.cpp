// The tutorial's hints are free: no video, no advertising at all, any number
// of times, handing over from one panel to the other.
#include <string>

#include <gtest/gtest.h>

#include "support/game_fixture.h"

namespace game::testing {
namespace {

std::string label(int k) { return "Canvas/Panel/Button" + std::to_string(k) + "/rast" + std::to_string(k) + "text"; }

const std::string kHint1 = "Canvas/Hint1Panel/Hint1";
const std::string kHint2 = "Canvas/Hint2Panel/Hint2";

class TutorialHintsTest : public GameFixture {
 protected:
  void SetUp() override {
    //                  r1 r2 r3 r4 r5 r6 r7 r8 r9 r10 r11 r12
    random.queued = {9, 9, 4, 9, 9, 2, 9, 5, 9, 9, 9, 7};  // target 4 × 2 + 7 − 5 = 10
    open("Scenes/animasyon");
    frames(1);
  }
  float correctSpeed() { return runtime_->scene().object("Canvas/Correct")->animator()->speed(); }
};

TEST_F(TutorialHintsTest, FillTheRightNumbersAndAlternateThePanels) {
  EXPECT_EQ(text(label(17)), "10");
  EXPECT_NE(text(kHint1).find("Free"), std::string::npos) << "the player sees the hint costs nothing";
  EXPECT_NE(text(kHint2).find("Free"), std::string::npos);
  EXPECT_EQ(runtime_->scene().shownByName("VideoReklam"), nullptr);

  ASSERT_EQ(tap(kHint1), Runtime::TapResult::Ok);
  EXPECT_EQ(text(label(13)), "4");
  EXPECT_EQ(text(label(14)), "2");
  EXPECT_FALSE(shown("Canvas/Hint1Panel"));
  EXPECT_TRUE(shown("Canvas/Hint2Panel"));
  frames(1);
  EXPECT_EQ(correctSpeed(), 0.0f);

  ASSERT_EQ(tap(kHint2), Runtime::TapResult::Ok);
  EXPECT_EQ(text(label(15)), "5");
  EXPECT_EQ(text(label(16)), "7");
  EXPECT_TRUE(shown("Canvas/Hint1Panel"));
  EXPECT_FALSE(shown("Canvas/Hint2Panel"));
  frames(1);
  EXPECT_EQ(text(label(18)), "10");
  EXPECT_EQ(correctSpeed(), 1.0f);
}

TEST_F(TutorialHintsTest, NeverWaitForAVideoOnItsWay) {
  // The one video handle may be loading for a rewarded level played before.
  houseAds().rewardedVideo().load(houseAds().buildRequest(), settings.videoId);
  ASSERT_EQ(houseAds().videoState(), HouseAds::State::Loading);
  ASSERT_EQ(tap(kHint1), Runtime::TapResult::Ok);
  EXPECT_EQ(text(label(13)), "4");
  ASSERT_EQ(tap(kHint2), Runtime::TapResult::Ok);
  EXPECT_EQ(text(label(16)), "7");
}

TEST_F(TutorialHintsTest, WorkAgainAndOverwriteWhatThePlayerPicked) {
  for (int round = 0; round < 3; ++round) {
    tap("Canvas/Panel/Button1");  // r1 = 9 into slot A
    tap("Canvas/Panel/Button10");
    ASSERT_EQ(tap(kHint1), Runtime::TapResult::Ok);
    ASSERT_EQ(tap(kHint2), Runtime::TapResult::Ok);
    EXPECT_EQ(text(label(13)), "4");
    EXPECT_EQ(text(label(16)), "7");
    EXPECT_TRUE(shown("Canvas/Hint1Panel"));
  }
  frames(1 + 90);
  EXPECT_TRUE(shown("Canvas/ContinuePanel"));
}

}  // namespace
}  // namespace game::testing
