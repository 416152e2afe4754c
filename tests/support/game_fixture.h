#pragma once
// The real game session on a scenes folder, with the player's records in a
// folder of the test's own, scripted random numbers and the test's own house
// network (or a double of the ad SDK). Scenes come from the game's own
// scenes folder or from small files a test writes.
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/runtime.h"
#include "house_ads/house_ads.h"
#include "house_ads/settings_file.h"
#include "platform/random.h"
#include "platform/record_keys.h"
#include "platform/warnings.h"
#include "records/prefs_file.h"
#include "records/records_store.h"
#include "session/game_session.h"
#include "session/random_source.h"
#include "support/collected_warnings.h"
#include "support/temp_dir.h"

namespace game::testing {

// Hands out queued values, so a test can fix the candidates it needs; once
// the queue is empty it counts up, or draws from the game's own source after
// seed().
class ScriptedRandom final : public RandomSource {
 public:
  std::int32_t range(std::int32_t low, std::int32_t high) override {
    calls.push_back({low, high});
    if (queued.empty() && seeded_) return seeded_->range(low, high);
    if (queued.empty()) return low + static_cast<std::int32_t>(state_++ % static_cast<std::uint32_t>(high - low));
    std::int32_t v = queued.front();
    queued.pop_front();
    return v;
  }
  void seed(std::uint64_t seed) { seeded_.emplace(seed); }
  std::deque<std::int32_t> queued;
  std::vector<std::pair<std::int32_t, std::int32_t>> calls;

 private:
  std::uint32_t state_ = 7;
  std::optional<PcgRandom> seeded_;
};

class GameFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  // Uses the game's own scenes unless a test wrote scenes of its own.
  void useOwnScenes() { scenesDir_ = dir_ / "scenes"; }

  // Opens `scene`; a scene that cannot be built ends the test with why.
  void open(std::string_view scene) {
    if (Result<void> opened = tryOpen(scene); !opened) throw std::runtime_error(opened.error());
  }
  // Opens `scene`, or says why it cannot be built.
  Result<void> tryOpen(std::string_view scene) {
    if (!session_) build();
    return runtime_->open(scene);
  }

  void build() {
    houseAds_ = std::make_unique<HouseAds>(adsConfig);
    Options options;
    options.scenesDir = scenesDir_.string();
    options.dataDir = (dir_ / "data").string();
    options.language = language;
    options.seed = placementSeed;  // the game draws from `random`; this deals the board's places
    GameSession::Services services;
    services.random = &random;
    services.houseAds = houseAds_.get();
    services.ads = adNetwork();
    services.settings = SettingsFile{settings, adsConfig, adTags};
    services.fetcher = fetcher;
    services.urlOpener = urlOpener;
    services.registerMore = [this](ComponentRegistry& registry) { extraRegistrations(registry); };
    session_ = std::make_unique<GameSession>(options, collected_, std::move(services));
    runtime_ = &session_->engine();
    prefs_ = &session_->records();
  }
  // Ends the session, its scenes first, before what a test lent it goes.
  void close() {
    runtime_ = nullptr;
    prefs_ = nullptr;
    session_.reset();
  }

  virtual void extraRegistrations(ComponentRegistry&) {}
  // A double for the scenes' advert components; null: the house network.
  virtual AdSdk* adNetwork() { return nullptr; }
  HouseAds& houseAds() { return *houseAds_; }
  // The session's sound, counted on the way to the silent sink.
  CountedAudio& audio() {
    if (!session_) build();
    return session_->audio();
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) session_->step(kFrame);
  }
  Runtime::TapResult tap(std::string_view path) { return session_->tap(path); }
  std::string text(std::string_view path) {
    SceneObject* o = runtime_->scene().object(path);
    EXPECT_TRUE(o && o->text()) << "no text at " << path;
    return o && o->text() ? std::string(o->text()->text()) : std::string();
  }
  void setText(std::string_view path, std::string_view value) {
    runtime_->scene().object(path)->text()->setText(value);
  }
  bool shown(std::string_view path) { return runtime_->scene().object(path)->shownInTree(); }
  std::string scenePath() { return std::string(runtime_->scene().path()); }

  TempDir dir_;
  std::filesystem::path scenesDir_ = TAPSUM_SCENES_DIR;
  ScriptedRandom random;
  std::uint64_t placementSeed = 1;
  // The records', the engine's and the game's warnings.
  CollectedWarnings collected_;
  std::vector<std::string>& warnings = collected_.lines;
  // The game's own settings file, and the house network as it ships.
  GameSettings settings = readSettingsFile(std::filesystem::path(TAPSUM_SCENES_DIR) / "settings.json")->game;
  HouseAdsConfig adsConfig;
  // The language the locale asks for; unset: English.
  std::optional<std::string> language;
  // Units with an ad tag, and what reaches their ad server (a canned fetcher).
  AdTags adTags;
  Fetcher* fetcher = nullptr;
  UrlOpener* urlOpener = nullptr;
  std::unique_ptr<HouseAds> houseAds_;  // outlives the session, whose scenes hold its handles
  std::unique_ptr<GameSession> session_;
  Runtime* runtime_ = nullptr;     // the session's
  RecordsStore* prefs_ = nullptr;  // the session's
};

}  // namespace game::testing
