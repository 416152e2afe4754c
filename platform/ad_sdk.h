#pragma once
// The advertising SDK as the game's advert components use it. Every event the
// SDK delivers arrives on the main thread between frames; destroying a handle
// (dropping its unique_ptr) also drops any event still owed to it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace game {

struct AdRequest {
  std::uint64_t serial = 0;  // each built request is a new one
};

struct AdInitStatus {
  bool ready = true;
};

struct AdSize {
  int width = 320;
  int height = 50;
};
inline constexpr AdSize kStandardBanner{320, 50};

enum class AdPosition { Bottom, Top };

class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void load(const AdRequest& request) = 0;
  virtual void show() = 0;
};

class RewardedVideo {
 public:
  virtual ~RewardedVideo() = default;
  virtual void load(const AdRequest& request, std::string_view unitId) = 0;
  // True exactly when a video is ready to be shown.
  virtual bool isLoaded() const = 0;
  // True while a requested video has not answered yet, filled or not.
  virtual bool isLoading() const = 0;
  virtual void show() = 0;
};

struct AdEventArgs {};

class Interstitial {
 public:
  virtual ~Interstitial() = default;
  using ClosedHandler = std::function<void(const Interstitial& sender, const AdEventArgs& args)>;
  virtual void onClosed(ClosedHandler handler) = 0;
  virtual void show() = 0;
};

class AdSdk {
 public:
  virtual ~AdSdk() = default;
  // Returns at once; `done` runs later on the main thread. Harmless to repeat.
  virtual void initialize(std::function<void(const AdInitStatus&)> done) = 0;
  virtual std::unique_ptr<BannerView> createBanner(std::string_view unitId, AdSize size, AdPosition position) = 0;
  virtual AdRequest buildRequest() = 0;
  // The one process-wide rewarded-video handle.
  virtual RewardedVideo& rewardedVideo() = 0;
  virtual std::unique_ptr<Interstitial> createInterstitial(std::string_view unitId) = 0;
};

}  // namespace game
