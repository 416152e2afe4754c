// Units with an ad tag through the house network's own handles: a VAST
// answer loads the handle (or fails it, as a house no fill does), a shown
// video counts down its Duration on game time and sends its events at those
// moments, once each; leaving early, muting and clicking send what VAST says.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "house_ads/house_ads.h"
#include "session/kept_urls.h"
#include "session/vast_ad_server.h"
#include "support/canned_fetcher.h"

namespace game::testing {
namespace {

using State = HouseAds::State;

const std::string kBanner = "tapsum-hse-4417203958126630/1000000001";
const std::string kVideo = "tapsum-hse-4417203958126630/1000000002";
const std::string kInter = "tapsum-hse-4417203958126630/1000000003";

// Holds one house network wired to one ad server over canned answers. An answer waits in the
// fetcher until a tick lets it in, so a load never finishes inside load() and a test has to
// advance() before it shows the advert. fetcher and opener are declared before server_, which uses
// them, so they outlive it.
class VastAdverts : public ::testing::Test {
 protected:
  void serve(const std::string& banner, const std::string& video, const std::string& interstitial) {
    auto tag = [](const std::string& file) { return file.empty() ? file : std::string(kCannedBase) + "/" + file; };
    server_.emplace(
        AdTags{.banner = tag(banner), .video = tag(video), .interstitial = tag(interstitial), .timeoutSeconds = 5},
        fetcher, opener);
    ads.serveFrom(&*server_);
  }
  // Game time in frames of 1/60 s; the canned answers come in on the way.
  void advance(double seconds) {
    // Rounding keeps a product that lands a hair under a whole number from losing a frame: 0.1 s
    // is 6 ticks, 0.9 s is 54.
    for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) ads.tick(1.0 / 60.0);
  }
  // The beacons sent since the last look, as paths.
  std::vector<std::string> sent() {
    // The fetcher's log only grows, so seen_ marks how much of it was already handed out. A bare
    // sent() therefore discards the beacons so far, which tests use to drop those of showing the
    // advert.
    std::vector<std::string> paths = fetcher.pingPaths();
    std::vector<std::string> fresh(paths.begin() + static_cast<std::ptrdiff_t>(seen_), paths.end());
    seen_ = paths.size();
    return fresh;
  }
  void loadVideo() {
    ads.rewardedVideo().load(ads.buildRequest(), kVideo);
    advance(0.1);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(ads.videoState(), State::Loaded);
  }

  CannedFetcher fetcher;
  KeptUrls opener;
  HouseAds ads;

 private:
  std::optional<VastAdServer> server_;
  std::size_t seen_ = 0;
};

using Beacons = std::vector<std::string>;

TEST_F(VastAdverts, ARewardedVideoSendsItsEventsAtTheirMomentsOfGameTimeOnceEach) {
  serve("", "wrapper.xml", "");
  ads.rewardedVideo().load(ads.buildRequest(), kVideo);
  EXPECT_TRUE(ads.rewardedVideo().isLoading());
  EXPECT_EQ(ads.secondsUntilDue(), 0.05) << "an ad server's answer comes in real time";
  advance(0.1);
  ASSERT_TRUE(ads.rewardedVideo().isLoaded());
  EXPECT_TRUE(sent().empty()) << "nothing is sent before the video shows";

  ads.rewardedVideo().show();
  ASSERT_NE(ads.fullScreen(), nullptr);
  EXPECT_EQ(ads.fullScreen()->media.uri, "http://ads.test/video.mp4");
  EXPECT_EQ(ads.fullScreen()->media.type, "video/mp4");
  EXPECT_EQ(ads.fullScreen()->secondsLeft, 4) << "the countdown is the video's Duration";
  // Both the wrapper's beacons and those of the advert it leads to go out, the wrapper's first
  // within each event.
  EXPECT_EQ(sent(), (Beacons{"/beacon/wrapper-impression", "/beacon/impression", "/beacon/creativeView",
                             "/beacon/wrapper-start", "/beacon/start"}));
  struct Moment {
    double after;  // seconds of play since the last moment
    Beacons beacons;
    bool closable;
  };
  // The waits add up to 0.9, 1.1, 2.1, 3.1, 4.1 and 7.1 s. With a Duration of 4 s the quarters
  // fall at 1, 2, 3 and 4 s, so each check sits 0.1 s to one side of a boundary and small errors
  // in the summed frames don't matter. The last row shows that a finished video sends nothing more
  // and stays up until it is closed.
  const Moment moments[] = {
      {0.9, {}, false},
      {0.2, {"/beacon/firstQuartile"}, false},
      {1.0, {"/beacon/midpoint"}, false},
      {1.0, {"/beacon/thirdQuartile"}, false},
      {1.0, {"/beacon/wrapper-complete", "/beacon/complete"}, true},
      {3.0, {}, true},
  };
  for (const Moment& m : moments) {
    advance(m.after);
    EXPECT_EQ(sent(), m.beacons) << "after " << m.after;
    EXPECT_EQ(ads.fullScreen()->closable, m.closable);
  }
  EXPECT_DOUBLE_EQ(ads.fullScreen()->media.seconds, 4) << "the video stops at its end";
  ASSERT_TRUE(ads.close());
  EXPECT_TRUE(sent().empty()) << "closing a finished video is not leaving it early";
  EXPECT_EQ(ads.videoState(), State::Loading) << "the next video is asked for, as after a house video";
}

TEST_F(VastAdverts, LeavingAVideoEarlyIsACloseOrASkipAsItsSkipOffsetSays) {
  struct Case {
    const char* tag;
    bool interstitial;
    double watched;
    std::string expected;  // the beacon of leaving, empty for none
  };
  for (const Case& c :
       {Case{"inline.xml", false, 1.5, "/beacon/closeLinear"}, Case{"skippable.xml", true, 1.0, "/beacon/closeLinear"},
        Case{"skippable.xml", true, 2.5, "/beacon/skip"}, Case{"inline.xml", false, 5.0, ""}}) {
    CannedFetcher fresh;
    KeptUrls urls;
    HouseAds net;
    VastAdServer server(AdTags{.banner = "",
                               .video = std::string(kCannedBase) + "/" + c.tag,
                               .interstitial = std::string(kCannedBase) + "/" + c.tag,
                               .timeoutSeconds = 5},
                        fresh, urls);
    net.serveFrom(&server);
    // Creating an interstitial already starts its load; only the rewarded video needs a load()
    // call.
    std::unique_ptr<Interstitial> inter = net.createInterstitial(kInter);
    if (!c.interstitial) net.rewardedVideo().load(net.buildRequest(), kVideo);
    net.tick(0.1);
    if (c.interstitial) {
      inter->show();
    } else {
      net.rewardedVideo().show();
    }
    ASSERT_NE(net.fullScreen(), nullptr) << c.tag;
    for (int i = 0; i < static_cast<int>(c.watched * 60); ++i) net.tick(1.0 / 60.0);
    if (c.interstitial) {
      EXPECT_EQ(net.fullScreen()->closable, c.watched >= 2) << "skippable after 2 s";
    }
    // Counting just before the close cuts off the impression, start and quartile beacons, so only
    // what leaving sends is compared. close() works even while closable is false: at 1.0 s of the
    // skippable video it sends closeLinear, at 2.5 s skip, and after a finished video nothing.
    std::size_t before = fresh.pings.size();
    net.close();
    std::vector<std::string> after = fresh.pingPaths();
    after.erase(after.begin(), after.begin() + static_cast<std::ptrdiff_t>(before));
    EXPECT_EQ(after, c.expected.empty() ? Beacons{} : Beacons{c.expected}) << c.tag << " after " << c.watched;
  }
}

TEST_F(VastAdverts, MutingTheGameMutesTheVideoAndTellsTheAdServerAtEachChange) {
  serve("", "inline.xml", "");
  loadVideo();
  ads.rewardedVideo().show();
  sent();
  EXPECT_FALSE(ads.fullScreen()->media.muted);
  ads.setMuted(true);
  advance(0.5);
  EXPECT_TRUE(ads.fullScreen()->media.muted);
  ads.setMuted(false);
  advance(0.5);
  // The two halves make 1 s of play, enough for firstQuartile, which comes last because it falls
  // due after the unmute.
  EXPECT_EQ(sent(), (Beacons{"/beacon/mute", "/beacon/unmute", "/beacon/firstQuartile"}));
}

TEST_F(VastAdverts, AClickSendsClickTrackingOnceAndOpensOnlyAnHttpClickThrough) {
  serve("", "inline.xml", "skippable.xml");
  loadVideo();
  ads.rewardedVideo().show();
  sent();
  Result<std::string> opened = ads.click();
  ASSERT_TRUE(opened.ok()) << opened.error();
  EXPECT_EQ(*opened, "https://example.com/counting-game");
  // A repeated click still succeeds; only its tracking beacon is held back.
  EXPECT_TRUE(ads.click().ok());
  EXPECT_EQ(sent(), Beacons{"/beacon/click"}) << "click tracking goes out once";
  ads.close();

  std::unique_ptr<Interstitial> inter = ads.createInterstitial(kInter);
  advance(0.1);
  inter->show();
  // With the video closed, the click now goes to the interstitial. Its ftp address is refused, and
  // the error must quote that address.
  Result<std::string> refused = ads.click();
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error().find("ftp://example.com/not-a-web-page"), std::string::npos) << refused.error();
  ads.close();
  EXPECT_FALSE(ads.click().ok()) << "no advert is showing";
}

TEST_F(VastAdverts, ACreativeTheFrontendCannotShowTellsEveryErrorUrlOnceAndOnlyForTheAdvertShowingIt) {
  serve("banner.xml", "wrapper.xml", "");
  std::unique_ptr<BannerView> banner = ads.createBanner(kBanner, kStandardBanner, AdPosition::Bottom);
  banner->load(ads.buildRequest());
  loadVideo();
  // The result tells whether an advert now on screen uses this media, not whether a beacon was
  // sent. That is why the repeated report at the end is still true though nothing goes out.
  EXPECT_TRUE(ads.mediaFailed("http://ads.test/banner.png")) << "a banner shows once loaded";
  EXPECT_FALSE(ads.mediaFailed("http://ads.test/video.mp4")) << "a loaded video is not shown yet";
  ads.rewardedVideo().show();
  sent();
  EXPECT_FALSE(ads.mediaFailed("http://ads.test/other.mp4"));
  EXPECT_TRUE(sent().empty());
  EXPECT_TRUE(ads.mediaFailed("http://ads.test/video.mp4"));
  EXPECT_EQ(sent(), (Beacons{"/beacon/wrapper-error", "/beacon/error"}));
  // sent() strips queries, so the error code has to be looked for in the raw URLs; the last two
  // pings are the two error beacons just compared.
  for (std::size_t i = fetcher.pings.size() - 2; i < fetcher.pings.size(); ++i) {
    EXPECT_NE(fetcher.pings[i].find("code=405"), std::string::npos) << fetcher.pings[i];
  }
  EXPECT_TRUE(ads.mediaFailed("http://ads.test/video.mp4"));
  EXPECT_TRUE(sent().empty()) << "the error goes out once";
}

TEST_F(VastAdverts, NoFillFromTheAdServerIsTheHouseNetworksNoFillAndOtherUnitsStayHouseAdverts) {
  serve("empty.xml", "no_playable.xml", "");
  std::unique_ptr<BannerView> banner = ads.createBanner(kBanner, kStandardBanner, AdPosition::Bottom);
  banner->load(ads.buildRequest());
  ads.rewardedVideo().load(ads.buildRequest(), kVideo);
  std::unique_ptr<Interstitial> inter = ads.createInterstitial(kInter);
  // These 66 frames let both refusals come in and give the untagged interstitial time to load as a
  // house advert.
  advance(1.1);
  EXPECT_EQ(ads.bannerState(), State::Failed);
  EXPECT_EQ(ads.videoState(), State::Failed);
  inter->show();
  ASSERT_NE(ads.fullScreen(), nullptr) << "the interstitial has no tag: a house advert";
  EXPECT_TRUE(ads.fullScreen()->media.empty());
  EXPECT_EQ(ads.fullScreen()->secondsLeft, 3);
  ads.rewardedVideo().show();
  // The interstitial was never closed, so its kind still being there shows that the failed video's
  // show() changed nothing.
  EXPECT_EQ(ads.fullScreen()->kind, FullScreenOverlay::Kind::Interstitial) << "a failed video does not show";
}

TEST_F(VastAdverts, ABannerFromTheAdServerShowsItsImageAndCountsItsImpressionOnce) {
  serve("banner.xml", "", "");
  std::unique_ptr<BannerView> banner = ads.createBanner(kBanner, kStandardBanner, AdPosition::Bottom);
  banner->load(ads.buildRequest());
  advance(0.1);
  ASSERT_EQ(ads.adverts().banners.size(), 1u);
  EXPECT_EQ(ads.adverts().banners[0].media.uri, "http://ads.test/banner.png");
  EXPECT_EQ(ads.adverts().banners[0].media.type, "image/png");
  // Another 60 frames on screen must not count the impression again. The banner needs no show()
  // call: it appears as soon as it loads.
  advance(1);
  EXPECT_EQ(sent(), (Beacons{"/beacon/banner-impression", "/beacon/banner-view"}));
  Result<std::string> opened = ads.click();
  ASSERT_TRUE(opened.ok()) << opened.error();
  EXPECT_EQ(*opened, "https://example.com/banner");
}

TEST_F(VastAdverts, AnAnswerForAHandleThatIsGoneOrAskedAgainIsDropped) {
  serve("banner.xml", "wrapper.xml", "");
  std::unique_ptr<BannerView> banner = ads.createBanner(kBanner, kStandardBanner, AdPosition::Bottom);
  banner->load(ads.buildRequest());
  // The handle goes while its answer is still waiting in the fetcher, so that answer must find
  // nothing to load.
  banner.reset();
  std::unique_ptr<BannerView> second = ads.createBanner(kBanner, kStandardBanner, AdPosition::Bottom);
  second->load(ads.buildRequest());
  // Asking again replaces the request before it. If the stale answers were accepted too, the pair
  // of impression beacons could be sent more than once.
  second->load(ads.buildRequest());
  advance(0.2);
  EXPECT_EQ(ads.bannerState(), State::Loaded);
  EXPECT_EQ(sent(), (Beacons{"/beacon/banner-impression", "/beacon/banner-view"}))
      << "one shown banner, one impression";
}

}  // namespace
}  // namespace game::testing
