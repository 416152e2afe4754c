// What the three advert components ask of the ad SDK, in order: the banner
// and the rewarded video initialise and request at once, every load builds
// its own request, one video handle serves every scene, and an interstitial
// is replaced by a fresh one for its unit each time it is closed. The SDK is
// a recording double, so the order shows without any latency.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/rewarded_video_component.h"
#include "support/game_fixture.h"
#include "support/recording_ad_sdk.h"

namespace game::testing {
namespace {

using Log = std::vector<std::string>;

class AdvertComponentsTest : public GameFixture {
 protected:
  void SetUp() override {
    useOwnScenes();
    dir_.write("scenes/Scenes/AllThree.json", R"({"objects": [
      {"path": "Banner", "components": [{"type": "Reklam"}]},
      {"path": "VideoReklam", "components": [{"type": "Videoreklam"}]},
      {"path": "Interstitial", "components": [{"type": "gecisreklam"}]},
      {"path": "ShowBanner", "tap": ["ShowBanner"]},
      {"path": "ShowAds", "tap": ["ShowAds"]},
      {"path": "ShowInterstitial", "tap": ["show"]}
    ]})");
    dir_.write("scenes/Scenes/VideoOnly.json", R"({"objects": [
      {"path": "VideoReklam", "components": [{"type": "Videoreklam"}]}
    ]})");
  }
  // The scene's handles go before the double they report to.
  void TearDown() override { close(); }
  AdSdk* adNetwork() override { return &sdk; }

  // Everything logged since the last call.
  Log fresh() {
    Log out(sdk.log.begin() + static_cast<std::ptrdiff_t>(seen_), sdk.log.end());
    seen_ = sdk.log.size();
    return out;
  }
  RewardedVideo* handle() {
    return runtime_->scene().object("VideoReklam")->get<RewardedVideoComponent>()->rewardBasedVideo;
  }
  std::string banner() const { return settings.bannerId; }
  std::string video() const { return settings.videoId; }
  std::string inter() const { return settings.interstitialId; }

  RecordingAdSdk sdk;
  std::size_t seen_ = 0;
};

TEST_F(AdvertComponentsTest, AllThreeInOneSceneInitialiseTwiceAndRequestWithoutWaiting) {
  open("Scenes/AllThree");
  EXPECT_EQ(fresh(), Log{}) << "nothing is asked of the SDK before the scene starts";
  frames(1);
  EXPECT_EQ(fresh(),
            (Log{"initialize", "createBanner1 " + banner() + " 320x50 bottom", "buildRequest1", "banner1.load request1",
                 "initialize", "rewardedVideo", "buildRequest2", "video.load request2 " + video(),
                 "createInterstitial1 " + inter(), "interstitial1.onClosed"}));
  EXPECT_EQ(sdk.completions.size(), 2u) << "both requests went out before either initialisation completed";

  frames(5);
  EXPECT_EQ(fresh(), Log{}) << "the components act at scene start only";
  sdk.runCompletions();
  EXPECT_EQ(fresh(), Log{}) << "the completion handlers ignore the status";
}

TEST_F(AdvertComponentsTest, EveryStartUsesTheOneVideoHandleAndLoadsIt) {
  open("Scenes/AllThree");
  frames(1);
  RewardedVideo* first = handle();
  ASSERT_NE(first, nullptr);
  fresh();

  open("Scenes/VideoOnly");
  Log gone = fresh();
  std::sort(gone.begin(), gone.end());
  EXPECT_EQ(gone, (Log{"banner1.destroyed", "interstitial1.destroyed"}))
      << "the banner view and the interstitial go with their scene";
  frames(1);
  EXPECT_EQ(handle(), first);
  EXPECT_EQ(fresh(), (Log{"initialize", "rewardedVideo", "buildRequest3", "video.load request3 " + video()}))
      << "a new request for the new scene's load";

  open("Scenes/VideoOnly");
  frames(1);
  EXPECT_EQ(handle(), first);
  EXPECT_EQ(fresh(), (Log{"initialize", "rewardedVideo", "buildRequest4", "video.load request4 " + video()}));
}

TEST_F(AdvertComponentsTest, AClosedInterstitialIsReplacedForTheSameUnitAndDestroyed) {
  open("Scenes/AllThree");
  frames(1);
  fresh();
  for (int closes = 1; closes <= 3; ++closes) {
    SCOPED_TRACE("close " + std::to_string(closes));
    ASSERT_EQ(sdk.live().size(), 1u);
    sdk.close(*sdk.live().front());
    const std::string now = std::to_string(closes + 1), was = std::to_string(closes);
    EXPECT_EQ(fresh(), (Log{"createInterstitial" + now + " " + inter(), "interstitial" + was + ".destroyed",
                            "interstitial" + now + ".onClosed"}))
        << "no advert is requested for it, and the old one does not linger";
    ASSERT_EQ(sdk.live().size(), 1u);
    EXPECT_EQ(sdk.live().front()->handlers.size(), 1u) << "one subscription on the new one";
  }
  ASSERT_EQ(tap("ShowInterstitial"), Runtime::TapResult::Ok);
  EXPECT_EQ(fresh(), Log{"interstitial4.show"}) << "show acts on the newest";
}

TEST_F(AdvertComponentsTest, ControlsCanShowTheBannerTheVideoAndTheInterstitial) {
  open("Scenes/AllThree");
  frames(1);
  fresh();
  ASSERT_EQ(tap("ShowBanner"), Runtime::TapResult::Ok);
  ASSERT_EQ(tap("ShowAds"), Runtime::TapResult::Ok);
  ASSERT_EQ(tap("ShowInterstitial"), Runtime::TapResult::Ok);
  EXPECT_EQ(fresh(), (Log{"banner1.show", "video.show", "interstitial1.show"}));
}

}  // namespace
}  // namespace game::testing
