#include "house_ads/house_ads.h"

#include <algorithm>
#include <cmath>

#include "house_ads/ad_unit_id.h"
#include "platform/text_keys.h"

namespace game {

namespace {

std::int64_t toNs(double seconds) { return std::llround(seconds * 1e9); }

constexpr double kServerPollSeconds = 0.05;

// What our banners advertise: the game itself.
constexpr TextKey kBannerLines[] = {texts::kAdBannerHard, texts::kAdBannerSoHard, texts::kAdBannerEasy,
                                    texts::kAdBannerMedium};

}  // namespace

std::optional<HouseAdsConfig::Fill> parseAdFill(std::string_view text) {
  if (text == "fill") return HouseAdsConfig::Fill::Fill;
  if (text == "nofill") return HouseAdsConfig::Fill::NoFill;
  if (text == "slow") return HouseAdsConfig::Fill::Slow;
  return std::nullopt;
}

class HouseAds::Banner final : public BannerView {
 public:
  Banner(HouseAds& net, std::uint64_t id, std::string_view unit, AdSize size, AdPosition position)
      : net_(net), id_(id), unit_(unit) {
    rect.w = static_cast<float>(size.width);
    rect.h = static_cast<float>(size.height);
    rect.x = (kCanvasWidth - rect.w) / 2;
    rect.y = position == AdPosition::Bottom ? kCanvasHeight - rect.h : 0;
  }
  ~Banner() override {
    net_.banners_.erase(id_);
    net_.updateOverlay();
  }

  void load(const AdRequest& request) override {
    net_.request(fetch, AdServer::Slot::Banner, unit_);
    line = kBannerLines[request.serial % std::size(kBannerLines)];
    net_.updateOverlay();
  }
  // A banner shows in its place once loaded, so there is nothing more to do.
  void show() override {}

  Fetch fetch;
  Rect rect;
  TextKey line;

 private:
  HouseAds& net_;
  std::uint64_t id_;
  std::string unit_;
};

class HouseAds::Video final : public RewardedVideo {
 public:
  explicit Video(HouseAds& net) : net_(net) {}

  void load(const AdRequest&, std::string_view unitId) override {
    unit_ = unitId;
    // A load on a video already loading, ready or showing changes nothing: the
    // handle holds one video at a time.
    if (fetch.state == State::None || fetch.state == State::Failed) net_.request(fetch, AdServer::Slot::Video, unit_);
  }
  bool isLoaded() const override { return fetch.state == State::Loaded; }
  bool isLoading() const override { return fetch.state == State::Loading; }
  void show() override { net_.show(fetch, FullScreenOverlay::Kind::RewardedVideo, net_.config_.videoSeconds, nullptr); }

  // A shown video is used up: the network fetches the next one by itself, so
  // a level's second hint can be earned too.
  void closed() { net_.request(fetch, AdServer::Slot::Video, unit_); }

  Fetch fetch;

 private:
  HouseAds& net_;
  std::string unit_;
};

class HouseAds::Inter final : public Interstitial {
 public:
  Inter(HouseAds& net, std::uint64_t id, std::string_view unit) : net_(net), id_(id) {
    // Nobody requests an advert for an interstitial; the network prepares
    // each one itself, so that show() has something to show.
    net_.request(fetch, AdServer::Slot::Interstitial, unit);
  }
  ~Inter() override {
    net_.interstitials_.erase(id_);
    if (net_.showing_ && net_.showing_->interstitial == this) {
      net_.showing_.reset();
      net_.updateOverlay();
    }
  }

  void onClosed(ClosedHandler handler) override { handlers.push_back(std::move(handler)); }
  void show() override {
    net_.show(fetch, FullScreenOverlay::Kind::Interstitial, net_.config_.interstitialSeconds, this);
  }

  std::uint64_t id() const { return id_; }
  Fetch fetch;
  std::vector<ClosedHandler> handlers;

 private:
  HouseAds& net_;
  std::uint64_t id_;
};

HouseAds::HouseAds(HouseAdsConfig config) : config_(config), video_(std::make_unique<Video>(*this)) {
  // A scene shows one banner, two while one replaces another: the frame in
  // which a banner arrives allocates nothing.
  bannerOverlays_.reserve(4);
}

// The video's fetch leaves the awaited requests before they go.
HouseAds::~HouseAds() { video_.reset(); }

HouseAds::Fetch::~Fetch() {
  if (net && ticket) net->awaited_.erase(ticket);
}

void HouseAds::request(Fetch& fetch, AdServer::Slot slot, std::string_view unitId) {
  if (fetch.ticket) awaited_.erase(fetch.ticket);  // an older request's answer is dropped
  fetch.ticket = 0;
  fetch.served.reset();
  if (!server_ || !server_->serves(slot) || !checkAdUnitId(unitId).ok()) {
    fetch.start(answerFor(unitId));
    return;
  }
  fetch.state = State::Loading;
  fetch.net = this;
  fetch.ticket = nextTicket_++;
  awaited_.emplace(fetch.ticket, &fetch);
  server_->request(slot, unitId, [this, ticket = fetch.ticket, slot](std::unique_ptr<ServedAdvert> served) {
    auto it = awaited_.find(ticket);
    if (it == awaited_.end()) return;  // its handle is gone, or asked again since
    Fetch& answered = *it->second;
    awaited_.erase(it);
    answered.ticket = 0;
    answered.served = std::move(served);
    answered.state = answered.served ? State::Loaded : State::Failed;
    // A banner shows in its place as soon as it is loaded.
    if (answered.served && slot == AdServer::Slot::Banner) answered.served->shown();
  });
}

HouseAds::Answer HouseAds::answerFor(std::string_view unitId) const {
  // A unit of some other network, or a malformed one, never fills.
  bool filled = config_.fill != HouseAdsConfig::Fill::NoFill && checkAdUnitId(unitId).ok();
  return {nowNs_ + toNs(config_.answerAfter()), filled};
}

void HouseAds::Fetch::tick(std::int64_t nowNs) {
  // An ad server's answer arrives through its deliver(), not on game time.
  if (state == State::Loading && !ticket && answer.dueNs <= nowNs) {
    state = answer.filled ? State::Loaded : State::Failed;
  }
}

void HouseAds::show(Fetch& fetch, FullScreenOverlay::Kind kind, double seconds, Inter* interstitial) {
  // One full-screen advert at a time, and only one that is ready.
  if (fetch.state != State::Loaded || showing_) return;
  fetch.state = State::Showing;
  std::unique_ptr<ServedAdvert> served = std::move(fetch.served);
  if (served) {
    // A served video counts down its own length: the reward comes at its
    // end, and an interstitial may be closed once it may be skipped.
    seconds = served->seconds();
    if (interstitial && served->skipAfter()) seconds = *served->skipAfter();
    served->muted(muted_);
    served->shown();
  }
  showing_ = Showing{kind, toNs(seconds), interstitial, std::move(served), 0};
  updateOverlay();
}

void HouseAds::tick(double seconds) {
  nowNs_ += toNs(seconds);
  if (showing_) showing_->leftNs = std::max<std::int64_t>(0, showing_->leftNs - toNs(seconds));
  if (showing_ && showing_->served) {
    ServedAdvert& video = *showing_->served;
    showing_->playedNs = std::min(showing_->playedNs + toNs(seconds), toNs(video.seconds()));
    video.muted(muted_);
    video.played(static_cast<double>(showing_->playedNs) / 1e9);
  }
  if (server_) server_->deliver();

  // Answers first, then the calls into the game: those may create and
  // destroy handles, so each is looked up again right before it runs.
  for (auto& [id, banner] : banners_) banner->fetch.tick(nowNs_);
  video_->fetch.tick(nowNs_);
  for (auto& [id, inter] : interstitials_) inter->fetch.tick(nowNs_);

  std::vector<std::function<void(const AdInitStatus&)>> inits;
  inits.swap(inits_);
  for (auto& done : inits) {
    if (done) done(AdInitStatus{});
  }

  std::vector<std::uint64_t> closed;
  closed.swap(closedOwed_);
  for (std::uint64_t id : closed) {
    auto it = interstitials_.find(id);
    if (it == interstitials_.end()) continue;  // destroyed since: its event is dropped
    std::vector<Interstitial::ClosedHandler> handlers = it->second->handlers;
    for (auto& handler : handlers) {
      auto still = interstitials_.find(id);
      if (still == interstitials_.end()) break;
      handler(*still->second, AdEventArgs{});
    }
  }
  updateOverlay();
}

std::optional<double> HouseAds::secondsUntilDue() const {
  if (!inits_.empty() || !closedOwed_.empty() || (showing_ && showing_->leftNs > 0)) return 0.0;
  if (showing_ && showing_->served && showing_->playedNs < toNs(showing_->served->seconds())) return 0.0;
  // An ad server answers in real time: look again shortly.
  if (server_ && server_->waiting()) return kServerPollSeconds;
  std::optional<std::int64_t> firstNs;
  auto consider = [&](const Fetch& fetch) {
    if (fetch.state == State::Loading && !fetch.ticket && (!firstNs || fetch.answer.dueNs < *firstNs)) {
      firstNs = fetch.answer.dueNs;
    }
  };
  for (const auto& [id, banner] : banners_) consider(banner->fetch);
  consider(video_->fetch);
  for (const auto& [id, inter] : interstitials_) consider(inter->fetch);
  if (!firstNs) return std::nullopt;
  return static_cast<double>(std::max<std::int64_t>(0, *firstNs - nowNs_)) / 1e9;
}

void HouseAds::initialize(std::function<void(const AdInitStatus&)> done) { inits_.push_back(std::move(done)); }

std::unique_ptr<BannerView> HouseAds::createBanner(std::string_view unitId, AdSize size, AdPosition position) {
  std::uint64_t id = nextId_++;
  auto banner = std::make_unique<Banner>(*this, id, unitId, size, position);
  banners_.emplace(id, banner.get());
  return banner;
}

AdRequest HouseAds::buildRequest() { return AdRequest{++requests_}; }

RewardedVideo& HouseAds::rewardedVideo() { return *video_; }

std::unique_ptr<Interstitial> HouseAds::createInterstitial(std::string_view unitId) {
  std::uint64_t id = nextId_++;
  auto inter = std::make_unique<Inter>(*this, id, unitId);
  interstitials_.emplace(id, inter.get());
  return inter;
}

bool HouseAds::close() {
  if (!showing_) return false;
  Showing was = std::move(*showing_);
  showing_.reset();
  if (was.served) was.served->closed();
  if (was.interstitial) {
    was.interstitial->fetch.state = State::None;  // used up; the game replaces it
    closedOwed_.push_back(was.interstitial->id());
  } else {
    video_->closed();
  }
  updateOverlay();
  return true;
}

Result<std::string> HouseAds::click() {
  if (showing_) {
    if (!showing_->served) return fail("a house advert has no click-through");
    return showing_->served->clicked();
  }
  // Without a full-screen advert, the newest banner an ad server sent.
  for (auto it = banners_.rbegin(); it != banners_.rend(); ++it) {
    Fetch& fetch = it->second->fetch;
    if (fetch.state == State::Loaded && fetch.served) return fetch.served->clicked();
  }
  return fail("no advert is showing");
}

bool HouseAds::mediaFailed(std::string_view uri) {
  auto shows = [uri](const std::unique_ptr<ServedAdvert>& served) { return served && served->uri() == uri; };
  ServedAdvert* failed = showing_ && shows(showing_->served) ? showing_->served.get() : nullptr;
  for (auto it = banners_.begin(); !failed && it != banners_.end(); ++it) {
    const Fetch& fetch = it->second->fetch;
    if (fetch.state == State::Loaded && shows(fetch.served)) failed = fetch.served.get();
  }
  if (failed) failed->failed();
  return failed != nullptr;
}

void HouseAds::updateOverlay() {
  bannerOverlays_.clear();
  for (const auto& [id, banner] : banners_) {
    if (banner->fetch.state != State::Loaded) continue;
    AdvertMedia media;
    if (const ServedAdvert* served = banner->fetch.served.get()) media = {served->uri(), served->type(), 0, false};
    bannerOverlays_.push_back({banner->rect, banner->line.english, media, banner->line.key});
  }
  if (showing_) {
    fullOverlay_.kind = showing_->kind;
    fullOverlay_.media = {};
    if (const ServedAdvert* served = showing_->served.get()) {
      fullOverlay_.media = {served->uri(), served->type(), static_cast<double>(showing_->playedNs) / 1e9, muted_};
    }
    // Whole seconds left, rounded up, as a countdown shows them.
    fullOverlay_.secondsLeft = static_cast<int>((showing_->leftNs + 999'999'999) / 1'000'000'000);
    fullOverlay_.closable = showing_->leftNs == 0;
  }
}

HouseAds::State HouseAds::bannerState() const {
  return banners_.empty() ? State::None : banners_.rbegin()->second->fetch.state;
}

HouseAds::State HouseAds::videoState() const { return video_->fetch.state; }

std::string_view HouseAds::stateName(State state) {
  switch (state) {
    case State::None:
      return "none";
    case State::Loading:
      return "loading";
    case State::Loaded:
      return "loaded";
    case State::Failed:
      return "failed";
    case State::Showing:
      return "showing";
  }
  return "none";
}

}  // namespace game
