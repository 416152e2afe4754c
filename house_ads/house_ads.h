#pragma once
// Our own "house ads" network behind the game's ad SDK interface. It runs
// locally with no network access and on game time, so a run with the same
// inputs always sees the same adverts.
//
// Every request answers after the configured latency, filled or not; the one
// rewarded-video handle is loaded exactly when a video is ready; showing a
// rewarded video or an interstitial puts a full-screen advert over the
// scene, with a countdown before it may be closed. Completions and closed
// events are delivered from the frame tick, that is on the main thread
// between frames, and only to handles that still exist.
//
// A unit with an ad tag takes its answers from an ad server instead
// (serveFrom): the answer is the server's advert or no fill, the rest is
// the same, and a served video counts down its own length on game time.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "house_ads/ad_server.h"
#include "house_ads/advert_overlay.h"
#include "platform/ad_sdk.h"
#include "platform/result.h"

namespace game {

struct HouseAdsConfig {
  enum class Fill { Fill, NoFill, Slow };
  Fill fill = Fill::Fill;
  // Seconds of game time until a request answers; unset, 1 s (slow: 8 s).
  std::optional<double> latency;
  // How long a full-screen advert counts down before it may be closed.
  double videoSeconds = 5;
  double interstitialSeconds = 3;

  double answerAfter() const { return latency ? *latency : fill == Fill::Slow ? 8.0 : 1.0; }
};

// "fill", "nofill" or "slow"; nullopt for any other text.
std::optional<HouseAdsConfig::Fill> parseAdFill(std::string_view text);

class HouseAds final : public AdSdk {
 public:
  explicit HouseAds(HouseAdsConfig config = {});
  ~HouseAds() override;
  HouseAds(const HouseAds&) = delete;
  HouseAds& operator=(const HouseAds&) = delete;

  // Units with an ad tag get their adverts from `server` (which outlives
  // this network); the rest stay the house network's.
  void serveFrom(AdServer* server) { server_ = server; }
  // The game's sound is off: a served video plays muted.
  void setMuted(bool muted) { muted_ = muted; }

  // Advances the network's clock and delivers what has fallen due.
  void tick(double seconds);
  // Game seconds until the next tick changes something: 0 while events are
  // owed or a full-screen advert counts down, the time to the earliest
  // answer, or nullopt while nothing is on its way.
  std::optional<double> secondsUntilDue() const;

  // AdSdk
  void initialize(std::function<void(const AdInitStatus&)> done) override;
  std::unique_ptr<BannerView> createBanner(std::string_view unitId, AdSize size, AdPosition position) override;
  AdRequest buildRequest() override;
  RewardedVideo& rewardedVideo() override;
  std::unique_ptr<Interstitial> createInterstitial(std::string_view unitId) override;

  // What is on screen: the shown banner views and the full-screen advert.
  AdvertView adverts() const { return {bannerOverlays_, fullScreen()}; }
  const FullScreenOverlay* fullScreen() const { return showing_ ? &fullOverlay_ : nullptr; }
  // Closes the full-screen advert, also before its countdown ends (the
  // player left it); false when none is showing.
  bool close();
  // A tap on the full-screen advert outside its close control, or else on
  // the newest banner from an ad server: an ad server's advert opens its
  // click-through (the URL), a house advert has none.
  Result<std::string> click();
  // The frontend could not show the creative at `uri`: the ad server's
  // advert showing it hears so. False when none shows it.
  bool mediaFailed(std::string_view uri);

  enum class State { None, Loading, Loaded, Failed, Showing };
  static std::string_view stateName(State state);
  // The newest banner view's state; None without one.
  State bannerState() const;
  State videoState() const;
  std::size_t interstitialCount() const { return interstitials_.size(); }
  std::size_t bannerCount() const { return banners_.size(); }

  class Banner;
  class Video;
  class Inter;

 private:
  friend class Banner;
  friend class Video;
  friend class Inter;

  struct Answer {
    std::int64_t dueNs = 0;
    bool filled = false;
  };
  // One advert on its way: loading until its answer falls due, then loaded
  // or failed; showing once shown.
  struct Fetch {
    Fetch() = default;
    Fetch(const Fetch&) = delete;
    Fetch& operator=(const Fetch&) = delete;
    ~Fetch();
    State state = State::None;
    Answer answer;
    // An ad server's request on its way (its ticket, 0 for none), then its advert.
    HouseAds* net = nullptr;
    std::uint64_t ticket = 0;
    std::unique_ptr<ServedAdvert> served;
    void start(Answer a) {
      state = State::Loading;
      answer = a;
    }
    void tick(std::int64_t nowNs);
  };
  Answer answerFor(std::string_view unitId) const;
  // Starts `fetch` for `unitId`: from the ad server when it serves `slot`,
  // else from the house network.
  void request(Fetch& fetch, AdServer::Slot slot, std::string_view unitId);
  // Puts `fetch`'s advert on the screen when it is ready and none is showing.
  void show(Fetch& fetch, FullScreenOverlay::Kind kind, double seconds, Inter* interstitial);
  // Brings what adverts() shows up to date; called wherever that can change.
  void updateOverlay();

  HouseAdsConfig config_;
  std::int64_t nowNs_ = 0;  // game time, in whole nanoseconds like the runtime's clock
  std::uint64_t requests_ = 0;
  std::uint64_t nextId_ = 1;
  std::vector<std::function<void(const AdInitStatus&)>> inits_;  // owed to the next tick
  std::map<std::uint64_t, Banner*> banners_;
  std::map<std::uint64_t, Inter*> interstitials_;
  std::vector<std::uint64_t> closedOwed_;  // interstitials whose closed event is due
  std::unique_ptr<Video> video_;

  struct Showing {
    FullScreenOverlay::Kind kind;
    std::int64_t leftNs;
    Inter* interstitial;                   // null for the rewarded video
    std::unique_ptr<ServedAdvert> served;  // an ad server's video, or null
    std::int64_t playedNs = 0;
  };
  std::optional<Showing> showing_;
  AdServer* server_ = nullptr;
  bool muted_ = false;
  std::uint64_t nextTicket_ = 1;
  std::map<std::uint64_t, Fetch*> awaited_;  // ad server requests by ticket
  std::vector<BannerOverlay> bannerOverlays_;
  FullScreenOverlay fullOverlay_;
};

}  // namespace game
