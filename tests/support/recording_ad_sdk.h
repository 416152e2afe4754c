#pragma once
// An ad SDK that only writes down what the game asks of it, one line a call,
// in order, and answers nothing by itself: completions wait until a test
// runs them, videos load when a test says so, and a test closes an
// interstitial. So the components' order of calls shows without latency.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ad_sdk.h"

namespace game::testing {

class RecordingAdSdk final : public AdSdk {
 public:
  mutable std::vector<std::string> log;
  std::vector<std::function<void(const AdInitStatus&)>> completions;  // not yet run
  bool videoReady = false;
  bool videoLoading = false;  // asked without a note: the picture asks every frame

  class Banner final : public BannerView {
   public:
    Banner(RecordingAdSdk& sdk, int id) : sdk_(sdk), id_(id) {}
    ~Banner() override { sdk_.note("banner" + std::to_string(id_) + ".destroyed"); }
    void load(const AdRequest& request) override {
      sdk_.note("banner" + std::to_string(id_) + ".load request" + std::to_string(request.serial));
    }
    void show() override { sdk_.note("banner" + std::to_string(id_) + ".show"); }

   private:
    RecordingAdSdk& sdk_;
    int id_;
  };

  class Video final : public RewardedVideo {
   public:
    explicit Video(RecordingAdSdk& sdk) : sdk_(sdk) {}
    void load(const AdRequest& request, std::string_view unitId) override {
      sdk_.note("video.load request" + std::to_string(request.serial) + " " + std::string(unitId));
    }
    bool isLoaded() const override {
      sdk_.note("video.isLoaded");
      return sdk_.videoReady;
    }
    bool isLoading() const override { return sdk_.videoLoading; }
    void show() override { sdk_.note("video.show"); }

   private:
    RecordingAdSdk& sdk_;
  };

  class Inter final : public Interstitial {
   public:
    Inter(RecordingAdSdk& sdk, int id) : sdk_(sdk), id_(id) { sdk_.live_.push_back(this); }
    ~Inter() override {
      std::erase(sdk_.live_, this);
      sdk_.note("interstitial" + std::to_string(id_) + ".destroyed");
    }
    void onClosed(ClosedHandler handler) override {
      sdk_.note("interstitial" + std::to_string(id_) + ".onClosed");
      handlers.push_back(std::move(handler));
    }
    void show() override { sdk_.note("interstitial" + std::to_string(id_) + ".show"); }

    std::vector<ClosedHandler> handlers;
    int id() const { return id_; }

   private:
    RecordingAdSdk& sdk_;
    int id_;
  };

  void initialize(std::function<void(const AdInitStatus&)> done) override {
    note("initialize");
    completions.push_back(std::move(done));
  }
  std::unique_ptr<BannerView> createBanner(std::string_view unitId, AdSize size, AdPosition position) override {
    int id = ++banners_;
    note("createBanner" + std::to_string(id) + " " + std::string(unitId) + " " + std::to_string(size.width) + "x" +
         std::to_string(size.height) + (position == AdPosition::Bottom ? " bottom" : " top"));
    return std::make_unique<Banner>(*this, id);
  }
  AdRequest buildRequest() override {
    AdRequest request{++requests_};
    note("buildRequest" + std::to_string(request.serial));
    return request;
  }
  RewardedVideo& rewardedVideo() override {
    note("rewardedVideo");
    return video_;
  }
  std::unique_ptr<Interstitial> createInterstitial(std::string_view unitId) override {
    int id = ++interstitials_;
    note("createInterstitial" + std::to_string(id) + " " + std::string(unitId));
    return std::make_unique<Inter>(*this, id);
  }

  // The interstitials that exist now, oldest first.
  const std::vector<Inter*>& live() const { return live_; }
  // The player closes `inter`: every handler subscribed to it runs, as our
  // network runs them, between frames.
  void close(Inter& inter) {
    std::vector<Interstitial::ClosedHandler> handlers = inter.handlers;
    for (auto& handler : handlers) {
      if (std::find(live_.begin(), live_.end(), &inter) == live_.end()) break;  // replaced: dropped
      handler(inter, AdEventArgs{});
    }
  }
  void runCompletions() {
    auto pending = std::move(completions);
    completions.clear();
    for (auto& done : pending) done(AdInitStatus{});
  }

 private:
  void note(std::string line) const { log.push_back(std::move(line)); }

  Video video_{*this};
  std::vector<Inter*> live_;
  int banners_ = 0, interstitials_ = 0;
  std::uint64_t requests_ = 0;
};

}  // namespace game::testing
