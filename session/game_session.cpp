#include "session/game_session.h"

#include <algorithm>
#include <vector>

#include "game/adverts/advert_components.h"
#include "game/levels/continue_control.h"
#include "game/levels/level_controller.h"
#include "game/shell/back_control.h"
#include "game/shell/scene_paths.h"
#include "game/shell/shell_components.h"
#include "platform/record_keys.h"
#include "records/prefs_file.h"
#include "session/silent_audio.h"

namespace game {

namespace {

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

// The player's records: in the store the services name, else in the file.
std::unique_ptr<RecordsStore> openRecords(const Options& options, Warnings& warnings, GameSession::Services& services) {
  std::unique_ptr<RecordsStorage> storage = std::move(services.recordsStorage);
  if (!storage) {
    std::filesystem::path dir = options.dataDir ? std::filesystem::path(*options.dataDir) : defaultDataDir();
    storage = std::make_unique<PrefsFile>(dir / "prefs.json");
  }
  return std::make_unique<RecordsStore>(std::move(storage), records::kAll, warnings);
}

// The catalogues of shown texts; a broken one is kept as a problem for the
// launch check to report, and the run has English meanwhile.
TextCatalogue readTexts(const Options& options, std::optional<std::string>& problem) {
  Result<TextCatalogue> read = TextCatalogue::read(options.scenesDir);
  if (read) return std::move(read).value();
  problem = read.error();
  return {};
}

// The language the player chose in the menu, else the one the locale or the
// browser asks for.
void chooseLanguage(TextCatalogue& texts, const RecordsStore& records, const Options& options, Warnings& warnings) {
  if (std::optional<std::string> stored = records.describe(records::kLanguage.name)) {
    if (texts.choose(*stored)) return;
    warnings.warn("warning: the record " + std::string(records::kLanguage.name) + " holds \"" + *stored +
                  "\", not a language the game has (en, tr); the locale's is used");
  }
  if (options.language) texts.choose(*options.language);
}

std::unique_ptr<AudioSystem> deviceOrSilence(std::unique_ptr<AudioSystem> device) {
  return device ? std::move(device) : std::make_unique<SilentAudio>();
}

}  // namespace

void registerGameComponents(ComponentRegistry& registry) {
  registerShellComponents(registry);
  registerLevelComponents(registry);
  registerAdComponents(registry);
}

Result<std::unique_ptr<GameSession>> GameSession::start(const Options& options, Warnings& warnings, Services services) {
  auto session = std::make_unique<GameSession>(options, warnings, std::move(services));
  if (Result<void> checked = session->check(); !checked) return fail(checked.error());
  if (Result<void> opened = session->openFirstScene(); !opened) return fail(opened.error());
  return session;
}

GameSession::GameSession(const Options& options, Warnings& warnings, Services services)
    : options_(options),
      warnings_(warnings),
      settings_(services.settings ? std::move(*services.settings) : readSettings(options, settingsProblem_)),
      records_(openRecords(options, warnings, services)),
      texts_(readTexts(options, textsProblem_)),
      seeded_(options.seed ? *options.seed : PcgRandom::entropySeed()),
      random_(services.random ? *services.random : seeded_),
      audio_(deviceOrSilence(std::move(services.audioDevice))),
      catalogue_(options.scenesDir),
      ownAdverts_(services.houseAds ? nullptr : std::make_unique<HouseAds>(settings_.houseAds)),
      adverts_(services.houseAds ? *services.houseAds : *ownAdverts_),
      engine_(catalogue_, registry_,
              Runtime::Services{*records_, random_, audio_, warnings_, services.ads ? services.ads : &adverts_,
                                &settings_.game, &texts_}),
      canvas_(stage_, std::string(kBackHandler), std::string(kContinueHandler), hintHandlerNames(),
              pickHandlerNames()) {
  chooseLanguage(texts_, *records_, options_, warnings_);
  registerGameComponents(registry_);
  if (services.registerMore) services.registerMore(registry_);
}

GameSession::~GameSession() = default;

Result<void> GameSession::check() {
  // Every scene is checked at launch, so a broken file is reported now with
  // its name rather than when a player reaches it.
  std::vector<std::string> paths = catalogue_.scenePaths();
  if (paths.empty()) return fail("no scene files in " + catalogue_.dir().string() + "/Scenes");
  for (const std::string& path : paths) {
    if (Result<void> checked = engine_.check(path); !checked) return checked;
  }
  if (settingsProblem_) return fail(*settingsProblem_);
  if (textsProblem_) return fail(*textsProblem_);
  return {};
}

Result<void> GameSession::openFirstScene() {
  std::string first = options_.scene ? *options_.scene : std::string(scenes::kStart);
  if (Result<void> opened = engine_.open(first); !opened) return opened;
  canvas_.invalidate();
  return {};
}

void GameSession::step(double seconds) {
  if (!running()) return;
  adverts_.tick(seconds);  // the network's events, on the main thread between frames
  engine_.frame(seconds);
  saveIfChanged();
  canvas_.invalidate();
}

Runtime::TapResult GameSession::tap(std::string_view path) {
  // A full-screen advert lies over the scene: the tap is not the scene's.
  Runtime::TapResult result = engine_.tap(path, adverts_.fullScreen() != nullptr);
  // What the tap wrote, or the start of the scene it came to, is saved now
  // rather than a frame later.
  saveIfChanged();
  canvas_.invalidate();
  return result;
}

std::optional<double> GameSession::secondsUntilDue() const {
  std::optional<double> scene = engine_.secondsUntilDue();
  std::optional<double> adverts = adverts_.secondsUntilDue();
  if (!scene || !adverts) return scene ? scene : adverts;
  return std::min(*scene, *adverts);
}

GameSession::AdvertStatus GameSession::advertStatus() const {
  return {adverts_.bannerState(), adverts_.videoState(), adverts_.interstitialCount()};
}

bool GameSession::closeAdvert() {
  bool closed = adverts_.close();
  canvas_.invalidate();
  return closed;
}

}  // namespace game
