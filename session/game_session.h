#pragma once
// Everything one run of the game owns: the player's records, the random
// source, audio, the scene catalogue, the registered components and the
// runtime that plays them.
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/options.h"
#include "platform/component_registry.h"
#include "platform/warnings.h"
#include "session/counted_audio.h"
#include "house_ads/house_ads.h"
#include "records/records_store.h"
#include "session/random_source.h"
#include "engine/runtime.h"
#include "engine/scene_catalogue.h"
#include "house_ads/settings_file.h"

namespace game {

// A start-up failure a person can act on: a broken scene file, a bad setting.
class StartupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using WarningSink = std::function<void(std::string_view message)>;

// Warnings to a sink function.
class SinkWarnings final : public Warnings {
 public:
  explicit SinkWarnings(WarningSink sink) : sink_(std::move(sink)) {}
  void warn(std::string_view message) override { sink_(message); }

 private:
  WarningSink sink_;
};

class GameSession {
 public:
  // Reads the settings, opens the records and checks every scene file.
  // Throws StartupError.
  // Sound goes to `audioDevice` when given (a window's), else to the silent
  // sink. Either way the session owns it, so the global pause outlives every
  // scene. Records last in `storage` when given (the browser's local
  // storage), else in the prefs file.
  GameSession(const Options& options, WarningSink warn, std::unique_ptr<AudioSystem> audioDevice = nullptr,
              std::unique_ptr<RecordsStorage> storage = nullptr);
  ~GameSession();

  // Opens the first scene: --scene, or the start scene. Throws StartupError.
  void openFirstScene();
  // Saves the records if they changed; false when the save failed (warned).
  bool save() { return prefs_->saveIfDirty(); }

  Runtime& runtime() { return *runtime_; }
  RecordsStore& prefs() { return *prefs_; }
  AudioSystem& audio() { return audio_; }
  // Clips the game has started so far, paused or not, on any device.
  std::uint64_t clipsStarted() const { return audio_.started(); }
  HouseAds& ads() { return *ads_; }
  const GameSettings& settings() const { return settings_.game; }
  const Options& options() const { return options_; }

 private:
  Options options_;
  SinkWarnings warnings_;
  std::optional<std::string> settingsProblem_;
  SettingsFile settings_;
  std::unique_ptr<RecordsStore> prefs_;
  PcgRandom random_;
  CountedAudio audio_;
  SceneCatalogue catalogue_;
  ComponentRegistry registry_;
  std::unique_ptr<HouseAds> ads_;  // outlives the runtime, whose scenes hold its handles
  std::unique_ptr<Runtime> runtime_;
};

void registerGameComponents(ComponentRegistry& registry);

}  // namespace game
