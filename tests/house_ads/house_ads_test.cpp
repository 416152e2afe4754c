// Our house ad network on game time: requests answer after the configured
// latency, filled or not; the one video handle is loaded exactly when a video
// is ready, is used up by showing it and then fetches the next by itself;
// events arrive on a later tick and only for handles that still exist; and
// scene after scene leaves one banner view and one interstitial behind, and
// no control under the banner.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "house_ads/house_ads.h"
#include "support/game_fixture.h"

namespace game::testing {
namespace {

using State = HouseAds::State;

const std::string kBanner = "tapsum-hse-4417203958126630/1000000001";
const std::string kVideo = "tapsum-hse-4417203958126630/1000000002";
const std::string kInter = "tapsum-hse-4417203958126630/1000000003";

// Game time in frames of 1/60 s, as the runtime would pass it.
void advance(HouseAds& net, double seconds) {
  // Rounding keeps a frame that floating point would lose: 0.3 - 0.2 comes out just below 0.1, so
  // times 60 it is just below 6 and a plain cast would run 5 frames. A span of zero or less runs
  // no tick.
  for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) net.tick(1.0 / 60.0);
}

// Without a latency the mode's own applies: the cases below expect Fill to answer between 0.9 and
// 1.1 s and Slow between 7.9 and 8.1 s.
HouseAdsConfig config(HouseAdsConfig::Fill fill, std::optional<double> latency = std::nullopt) {
  HouseAdsConfig c;
  c.fill = fill;
  c.latency = latency;
  return c;
}

// Both states are expected at the same moment. The checks of a case must stand in rising order of
// time, because the test advances by the difference to the check before.
struct Check {
  double at;  // seconds after the requests
  State banner, video;
};

struct FillCase {
  const char* name;
  HouseAdsConfig config;
  std::string videoUnit;
  std::vector<Check> checks;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const FillCase& c, std::ostream* out) { *out << c.name; }

using F = HouseAdsConfig::Fill;
// Checks in pairs such as 0.2 and 0.3 s bracket the moment of the answer, so one that comes too
// early fails as surely as one too late. The 60 s check of NoFill shows the failure still standing
// long after the answer.
const FillCase kFillCases[] = {
    {"Fill", config(F::Fill), kVideo, {{0.9, State::Loading, State::Loading}, {1.1, State::Loaded, State::Loaded}}},
    {"NoFill", config(F::NoFill), kVideo, {{1.1, State::Failed, State::Failed}, {60, State::Failed, State::Failed}}},
    {"Slow",
     config(F::Slow),
     kVideo,
     {{1.1, State::Loading, State::Loading},
      {7.9, State::Loading, State::Loading},
      {8.1, State::Loaded, State::Loaded}}},
    {"SlowWithItsOwnLatency",
     config(F::Slow, 2.0),
     kVideo,
     {{1.9, State::Loading, State::Loading}, {2.1, State::Loaded, State::Loaded}}},
    {"QuickLatency",
     config(F::Fill, 0.25),
     kVideo,
     {{0.2, State::Loading, State::Loading}, {0.3, State::Loaded, State::Loaded}}},
    {"UnitOfAnotherNetwork",
     config(F::Fill),
     "other-net-4417203958126630/1000000002",
     {{1.1, State::Loaded, State::Failed}}},
};

class HouseAdsFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(HouseAdsFill, RequestsAnswerAfterTheLatencyOnGameTime) {
  const FillCase& c = GetParam();
  HouseAds net(c.config);
  auto banner = net.createBanner(kBanner, kStandardBanner, AdPosition::Bottom);
  banner->load(net.buildRequest());
  net.rewardedVideo().load(net.buildRequest(), c.videoUnit);
  double now = 0;
  for (const Check& check : c.checks) {
    // Times in the table count from the requests, so only the gap since the last check is played:
    // Slow runs 1.1 s, then 6.8 s, then 0.2 s.
    advance(net, check.at - now);
    now = check.at;
    SCOPED_TRACE("at " + std::to_string(now) + " s");
    EXPECT_EQ(net.bannerState(), check.banner);
    EXPECT_EQ(net.videoState(), check.video);
    EXPECT_EQ(net.rewardedVideo().isLoaded(), check.video == State::Loaded) << "loaded exactly when ready";
    EXPECT_EQ(net.adverts().banners.size(), check.banner == State::Loaded ? 1u : 0u)
        << "a banner shows in its place once loaded";
  }
}

std::string fillName(const ::testing::TestParamInfo<FillCase>& info) { return info.param.name; }
INSTANTIATE_TEST_SUITE_P(Modes, HouseAdsFill, ::testing::ValuesIn(kFillCases), fillName);

TEST(HouseAds, TheBannerIsStandardSizeAtTheBottomOfTheCanvas) {
  HouseAds net;
  auto banner = net.createBanner(kBanner, kStandardBanner, AdPosition::Bottom);
  banner->load(net.buildRequest());
  advance(net, 1.1);
  ASSERT_EQ(net.adverts().banners.size(), 1u);
  const Rect r = net.adverts().banners[0].rect;
  EXPECT_EQ(r.w, 320);
  EXPECT_EQ(r.h, 50);
  EXPECT_EQ(r.y + r.h, kCanvasHeight);
  EXPECT_EQ(r.x * 2 + r.w, kCanvasWidth) << "centred";
}

TEST(HouseAds, InitialisationCompletesOnALaterTickEveryTime) {
  HouseAds net;
  int completed = 0;
  net.initialize([&](const AdInitStatus&) { ++completed; });
  net.initialize([&](const AdInitStatus&) { ++completed; });
  EXPECT_EQ(completed, 0) << "initialise returns before it completes";
  net.tick(1.0 / 60.0);
  EXPECT_EQ(completed, 2);
  net.tick(1.0 / 60.0);
  EXPECT_EQ(completed, 2);
}

TEST(HouseAds, TellsWhenItsNextTickHasWork) {
  HouseAds net;
  // No value means that no tick has work, 0 that the very next one has, and a positive number how
  // long it may be put off.
  EXPECT_EQ(net.secondsUntilDue(), std::nullopt);
  net.initialize([](const AdInitStatus&) {});
  EXPECT_EQ(net.secondsUntilDue(), 0.0) << "a completion is owed";
  net.tick(1.0 / 60.0);
  EXPECT_EQ(net.secondsUntilDue(), std::nullopt);

  RewardedVideo& video = net.rewardedVideo();
  video.load(net.buildRequest(), kVideo);
  advance(net, 0.5);
  std::unique_ptr<Interstitial> inter = net.createInterstitial(kInter);
  ASSERT_TRUE(net.secondsUntilDue());
  // The video was asked for at 0 s and is due at 1 s; the interstitial, which starts loading when
  // it is created, began at 0.5 s and is due at 1.5 s. The nearer one counts, and 0.5 s is left of
  // it. The tolerance absorbs the rounding of 30 added frames.
  EXPECT_NEAR(*net.secondsUntilDue(), 0.5, 1e-6) << "the video's answer comes before the interstitial's";
  advance(net, 1.1);
  EXPECT_EQ(net.secondsUntilDue(), std::nullopt) << "both answered";

  inter->show();
  EXPECT_EQ(net.secondsUntilDue(), 0.0) << "its countdown runs";
  advance(net, 3);
  EXPECT_EQ(net.secondsUntilDue(), std::nullopt) << "it waits for the player to close it";
  ASSERT_TRUE(net.close());
  EXPECT_EQ(net.secondsUntilDue(), 0.0) << "its closed event is owed";
}

TEST(HouseAds, AShownVideoIsUsedUpAndTheNextOneLoadsByItself) {
  HouseAds net;
  RewardedVideo& video = net.rewardedVideo();
  video.load(net.buildRequest(), kVideo);
  advance(net, 1.1);
  ASSERT_TRUE(video.isLoaded());

  video.show();
  EXPECT_EQ(net.videoState(), State::Showing);
  EXPECT_FALSE(video.isLoaded()) << "the shown video cannot be shown twice";
  const FullScreenOverlay* ad = net.fullScreen();
  ASSERT_NE(ad, nullptr);
  EXPECT_EQ(ad->kind, FullScreenOverlay::Kind::RewardedVideo);
  EXPECT_EQ(ad->secondsLeft, 5);
  EXPECT_FALSE(ad->closable);
  advance(net, 2);
  EXPECT_EQ(net.fullScreen()->secondsLeft, 3) << "the countdown runs on game time";

  EXPECT_TRUE(net.close()) << "the player may leave it early";
  EXPECT_EQ(net.fullScreen(), nullptr);
  EXPECT_FALSE(net.close()) << "nothing left to close";
  // close() itself starts the next load: the state is read before another tick has run.
  EXPECT_EQ(net.videoState(), State::Loading) << "nobody asked, and the next video is on its way";
  advance(net, 1.1);
  EXPECT_TRUE(video.isLoaded());
}

TEST(HouseAds, ALoadOnABusyHandleKeepsTheVideoItHas) {
  HouseAds net;
  RewardedVideo& video = net.rewardedVideo();
  video.load(net.buildRequest(), kVideo);
  advance(net, 0.5);
  video.load(net.buildRequest(), kVideo);  // a second scene start meanwhile
  advance(net, 0.6);
  // At 1.1 s the first load, due at 1.0 s, has answered. Had the second load restarted the wait at
  // 0.5 s, the answer would come at 1.5 s and the video would not be ready here.
  EXPECT_TRUE(video.isLoaded()) << "the first load still answers on time";
  video.load(net.buildRequest(), kVideo);
  EXPECT_TRUE(video.isLoaded()) << "a ready video stays ready";
}

TEST(HouseAds, AClosedEventArrivesOnTheNextTickAndOnlyForALiveInterstitial) {
  HouseAds net;
  int closedFirst = 0, closedSecond = 0;
  auto first = net.createInterstitial(kInter);
  first->onClosed([&](const Interstitial& sender, const AdEventArgs&) {
    EXPECT_EQ(&sender, first.get());
    ++closedFirst;
  });
  advance(net, 1.1);
  first->show();
  ASSERT_NE(net.fullScreen(), nullptr);
  EXPECT_EQ(net.fullScreen()->kind, FullScreenOverlay::Kind::Interstitial);
  ASSERT_TRUE(net.close());
  EXPECT_EQ(closedFirst, 0) << "not inside the close";
  net.tick(1.0 / 60.0);
  EXPECT_EQ(closedFirst, 1);
  net.tick(1.0 / 60.0);
  EXPECT_EQ(closedFirst, 1) << "once";

  auto second = net.createInterstitial(kInter);
  second->onClosed([&](const Interstitial&, const AdEventArgs&) { ++closedSecond; });
  advance(net, 1.1);
  second->show();
  ASSERT_TRUE(net.close());
  // The order matters: the interstitial goes after close() has queued its event and before the
  // tick that would deliver it.
  second.reset();  // its component went with its scene
  net.tick(1.0 / 60.0);
  EXPECT_EQ(closedSecond, 0) << "the event of a destroyed interstitial is dropped";
  EXPECT_EQ(net.interstitialCount(), 1u);
}

TEST(HouseAds, DestroyingAShowingInterstitialTakesItsAdvertOffTheScreen) {
  HouseAds net;
  auto inter = net.createInterstitial(kInter);
  advance(net, 1.1);
  inter->show();
  ASSERT_NE(net.fullScreen(), nullptr);
  inter.reset();
  EXPECT_EQ(net.fullScreen(), nullptr);
  // No expectation follows: this runs the tick on which anything still pointing at the destroyed
  // interstitial would be used.
  net.tick(1.0 / 60.0);
}

// The adverts of real scenes: the player can start a level again and again.
class HouseAdsInScenes : public GameFixture {};

TEST_F(HouseAdsInScenes, SceneAfterSceneLeavesOneBannerViewAndOneInterstitial) {
  // EasyScene comes twice in a row to cover a restarted level. Views left over by earlier scenes
  // would add up, so the counts are checked after each scene.
  for (const char* scene : {"Scenes/Menu", "Scenes/EasyScene", "Scenes/EasyScene", "Scenes/HardScene",
                            "Scenes/animasyon", "Scenes/SoHardScene 1"}) {
    SCOPED_TRACE(scene);
    open(scene);
    frames(70);
    EXPECT_EQ(houseAds().bannerCount(), 1u);
    EXPECT_EQ(houseAds().bannerState(), State::Loaded);
    // The menu is expected to hold no interstitial. scene is a plain char pointer, so it is
    // wrapped in a string_view to compare the text and not the address.
    EXPECT_EQ(houseAds().interstitialCount(), std::string_view(scene) == "Scenes/Menu" ? 0u : 1u);
    // The banner takes the taps under it, so no control may sit there.
    ASSERT_EQ(houseAds().adverts().banners.size(), 1u);
    const Rect b = houseAds().adverts().banners[0].rect;
    for (const auto& object : runtime_->scene().objects()) {
      if (!object->isControl() || !object->shownInTree()) continue;
      const Rect r = *object->def().rect;
      // Two rectangles overlap when each starts before the other ends on both axes. The
      // comparisons are strict, so a control whose lower edge is exactly the banner's top edge
      // passes.
      EXPECT_FALSE(r.x < b.x + b.w && b.x < r.x + r.w && r.y < b.y + b.h && b.y < r.y + r.h)
          << object->path() << " lies under the banner";
    }
  }
}

}  // namespace
}  // namespace game::testing
