#include "session/game_session.h"

#include <vector>

#include "game/adverts/advert_components.h"
#include "game/levels/level_controller.h"
#include "platform/record_keys.h"
#include "records/prefs_file.h"
#include "session/silent_audio.h"
#include "game/shell/scene_paths.h"
#include "game/shell/shell_components.h"

namespace game {

namespace {

std::filesystem::path prefsFile(const Options& options) {
  std::filesystem::path dir = options.dataDir ? std::filesystem::path(*options.dataDir) : defaultDataDir();
  return dir / "prefs.json";
}

// The settings, with the command line's say over the house network. A
// problem is kept and reported after the scenes are checked: a wrong scenes
// folder is the thing to name first.
SettingsFile readSettings(const Options& options, std::optional<std::string>& problem) {
  SettingsFile settings;
  if (Result<SettingsFile> read = readSettingsFile(std::filesystem::path(options.scenesDir) / "settings.json")) {
    settings = std::move(read).value();
  } else {
    problem = read.error();
  }
  if (options.ads) settings.houseAds.fill = *parseAdFill(*options.ads);
  if (options.adLatency) settings.houseAds.latency = *options.adLatency;
  return settings;
}

}  // namespace

void registerGameComponents(ComponentRegistry& registry) {
  registerShellComponents(registry);
  registerLevelComponents(registry);
  registerAdComponents(registry);
}

GameSession::GameSession(const Options& options, WarningSink warn, std::unique_ptr<AudioSystem> audioDevice,
                         std::unique_ptr<RecordsStorage> storage)
    : options_(options),
      warnings_(warn),
      settings_(readSettings(options, settingsProblem_)),
      random_(options.seed ? *options.seed : PcgRandom::entropySeed()),
      audio_(audioDevice ? std::move(audioDevice) : std::make_unique<SilentAudio>()),
      catalogue_(options.scenesDir) {
  if (!storage) storage = std::make_unique<PrefsFile>(prefsFile(options));
  prefs_ = std::make_unique<RecordsStore>(std::move(storage), records::kAll, warnings_);
  registerGameComponents(registry_);
  ads_ = std::make_unique<HouseAds>(settings_.houseAds);
  runtime_ = std::make_unique<Runtime>(catalogue_, registry_,
                                       Runtime::Services{*prefs_, random_, audio_, warnings_, ads_.get(), &settings_.game});
  ads_->attach(*runtime_);
  runtime_->setAfterStep([this] { prefs_->saveIfDirty(); });

  // Every scene is checked at launch, so a broken file is reported now with
  // its name rather than when a player reaches it.
  std::vector<std::string> paths = catalogue_.scenePaths();
  if (paths.empty()) throw StartupError("no scene files in " + catalogue_.dir().string() + "/Scenes");
  for (const std::string& path : paths) {
    if (Result<void> checked = runtime_->check(path); !checked) throw StartupError(checked.error());
  }
  if (settingsProblem_) throw StartupError(*settingsProblem_);
}

GameSession::~GameSession() = default;

void GameSession::openFirstScene() {
  std::string first = options_.scene ? *options_.scene : std::string(scenes::kStart);
  if (Result<void> opened = runtime_->open(first); !opened) throw StartupError(opened.error());
}

}  // namespace game
