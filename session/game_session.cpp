#include "session/game_session.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "game/adverts/advert_components.h"
#include "game/levels/board.h"
#include "game/levels/continue_control.h"
#include "game/levels/level_controller.h"
#include "game/shell/back_control.h"
#include "game/shell/scene_paths.h"
#include "game/shell/shell_components.h"
#include "platform/record_keys.h"
#include "session/default_services.h"
#include "session/silent_audio.h"
#ifndef __EMSCRIPTEN__
#include "platform/loadable_module.h"
#endif
#include "session/vast_ad_server.h"
#ifndef __EMSCRIPTEN__
#include "vast/curl_fetcher.h"
#endif

namespace game {

namespace {

// The settings, with the command line's say over the house network. A
// problem is kept and reported after the scenes are checked: a wrong scenes
// folder is the thing to name first.
SettingsFile readSettings(const Options& options, const GameSession::Services& services, const SceneSource& scenes,
                          std::optional<std::string>& problem) {
  SettingsFile settings;
  if (Result<SettingsFile> read = readSettingsFile(scenes)) {
    settings = std::move(read).value();
  } else {
    problem = read.error();
  }
  if (options.ads) settings.houseAds.fill = *parseAdFill(*options.ads);
  if (options.adLatency) settings.houseAds.latency = *options.adLatency;
  if (options.adTags) {
    if (Result<AdTags> tags = readAdTagsFile(*options.adTags)) {
      settings.adTags = std::move(tags).value();
    } else if (!problem) {
      problem = tags.error();
    }
  }
  if (services.adTags) settings.adTags = *services.adTags;
  return settings;
}

// Where the scenes are read: the services' source, else the options'
// folder, made here on first use. The settings, the texts and then the
// catalogue ask, in the order the session's members are made.
SceneSource& scenesOf(const Options& options, GameSession::Services& services) {
  if (!services.scenes) services.scenes = defaultSceneSource(options);
  return *services.scenes;
}

std::unique_ptr<SceneSource> takeScenes(const Options& options, GameSession::Services& services) {
  scenesOf(options, services);
  return std::move(services.scenes);
}

// The player's records: in the store the services name, else in the file.
std::unique_ptr<RecordsStore> openRecords(const Options& options, Warnings& warnings, GameSession::Services& services) {
  std::unique_ptr<RecordsStorage> storage = std::move(services.recordsStorage);
  if (!storage) storage = defaultRecordsStorage(options);
  return std::make_unique<RecordsStore>(std::move(storage), records::kAll, warnings);
}

// The catalogues of shown texts; a broken one is kept as a problem for the
// launch check to report, and the run has English meanwhile.
TextCatalogue readTexts(const SceneSource& scenes, std::optional<std::string>& problem) {
  Result<TextCatalogue> read = TextCatalogue::read(scenes);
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

// Added to the seed for the view's stream, so it never equals the game's.
constexpr std::uint64_t kPlacementStream = 0x9e3779b97f4a7c15ULL;

std::unique_ptr<AudioSystem> deviceOrSilence(std::unique_ptr<AudioSystem> device) {
  return device ? std::move(device) : std::make_unique<SilentAudio>();
}

#ifndef __EMSCRIPTEN__
// Said when the ad servers' client cannot be loaded; the reason follows.
constexpr char kNoAdServersWarning[] = "warning: the units with an ad tag have no ad server: ";
#endif

// The ad server of the units with an ad tag, or null when none has one.
std::unique_ptr<AdServer> adServerFor(const AdTags& tags, GameSession::Services& services,
                                      std::unique_ptr<Fetcher>& ownFetcher, UrlOpener& kept, Warnings& warnings) {
  if (!tags.any()) return nullptr;
  UrlOpener& opener = services.urlOpener ? *services.urlOpener : kept;
  Fetcher* fetcher = services.fetcher;
#ifdef __EMSCRIPTEN__
  // The page's fetch comes with the page; without one there is no ad server.
  (void)ownFetcher;
  (void)warnings;
  if (!fetcher) return nullptr;
#else
  if (!fetcher) {
    // libcurl is loaded only now, for a run whose units have a tag.
    auto make = loadModuleEntry(vast::kCurlModuleFile, vast::kCurlModuleEntry);
    if (!make) {
      warnings.warn(kNoAdServersWarning + make.error());
      return nullptr;
    }
    ownFetcher.reset(reinterpret_cast<vast::MakeCurlFetcher>(*make)());
    fetcher = ownFetcher.get();
  }
#endif
  return std::make_unique<VastAdServer>(tags, *fetcher, opener);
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

Result<std::unique_ptr<GameSession>> GameSession::startFirstSceneFirst(const Options& options, Warnings& warnings,
                                                                       Services services) {
  auto session = std::make_unique<GameSession>(options, warnings, std::move(services));
  // A folder without scenes, the first scene or the settings (read
  // already) at fault are named before anything shows, in the order the
  // full check names them.
  if (session->catalogue_.scenePaths().empty()) return session->noScenes();
  if (Result<void> opened = session->openFirstScene(); !opened) return fail(opened.error());
  if (session->settingsProblem_) return fail(*session->settingsProblem_);
  session->checkOwed_ = true;
  return session;
}

GameSession::GameSession(const Options& options, Warnings& warnings, Services services)
    : options_(options),
      warnings_(warnings),
      settings_(services.settings ? std::move(*services.settings)
                                  : readSettings(options, services, scenesOf(options, services), settingsProblem_)),
      records_(openRecords(options, warnings, services)),
      texts_(readTexts(scenesOf(options, services), textsProblem_)),
      seed_(options.seed ? *options.seed : PcgRandom::entropySeed()),
      seeded_(seed_),
      random_(services.random ? *services.random : seeded_),
      placementRandom_(seed_, seed_ + kPlacementStream),
      audio_(deviceOrSilence(std::move(services.audioDevice))),
      catalogue_(takeScenes(options, services)),
      adServer_(adServerFor(settings_.adTags, services, ownFetcher_, keptUrls_, warnings)),
      ownAdverts_(services.houseAds ? nullptr : std::make_unique<HouseAds>(settings_.houseAds)),
      adverts_(services.houseAds ? *services.houseAds : *ownAdverts_),
      engine_(catalogue_, registry_,
              Runtime::Services{*records_, random_, audio_, warnings_, services.ads ? services.ads : &adverts_,
                                &settings_.game, &texts_}),
      canvas_(stage_, std::string(kBackHandler), std::string(kContinueHandler), hintHandlerNames(),
              pickHandlerNames()) {
  chooseLanguage(texts_, *records_, options_, warnings_);
  canvas_.setTradingGroups(candidateColumns());
  adverts_.serveFrom(adServer_.get());
  registerGameComponents(registry_);
  if (services.registerMore) services.registerMore(registry_);
  setAppearance({.reducedMotion = options.reducedMotion, .highContrast = options.highContrast});
}

GameSession::~GameSession() = default;

Failure GameSession::noScenes() const { return fail("no scene files in " + catalogue_.source().where() + "/Scenes"); }

Result<void> GameSession::check() {
  // Every scene is checked at launch, so a broken file is reported now with
  // its name rather than when a player reaches it.
  std::vector<std::string> paths = catalogue_.scenePaths();
  if (paths.empty()) return noScenes();
  for (const std::string& path : paths) {
    if (Result<void> checked = engine_.check(path); !checked) return checked;
  }
  if (settingsProblem_) return fail(*settingsProblem_);
  if (textsProblem_) return fail(*textsProblem_);
  return {};
}

Result<void> GameSession::checkOwed() {
  if (!std::exchange(checkOwed_, false)) return {};
  return check();
}

Result<void> GameSession::openFirstScene() {
  std::string first = options_.scene ? *options_.scene : std::string(scenes::kStart);
  if (Result<void> opened = engine_.open(first); !opened) return opened;
  dealIfNewScene();
  canvas_.invalidate();
  return {};
}

void GameSession::dealIfNewScene() {
  if (!engine_.hasScene() || engine_.scenesOpened() == dealtScene_) return;
  dealtScene_ = engine_.scenesOpened();
  canvas_.deal(engine_.scene(), placementRandom_);
}

void GameSession::step(double seconds) {
  if (!running()) return;
  adverts_.setMuted(audio_.paused());
  adverts_.tick(seconds);  // the network's events, on the main thread between frames
  engine_.frame(seconds);
  saveIfChanged();
  dealIfNewScene();
  canvas_.invalidate();
}

void GameSession::stepShown(double seconds) {
  step(seconds);
  if (running() && !engine_.started()) step(0);
}

Runtime::TapResult GameSession::tap(std::string_view path) {
  // A full-screen advert lies over the scene: the tap is not the scene's.
  Runtime::TapResult result = engine_.tap(path, adverts_.fullScreen() != nullptr);
  // What the tap wrote, or the start of the scene it came to, is saved now
  // rather than a frame later.
  saveIfChanged();
  dealIfNewScene();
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

Result<std::string> GameSession::clickAdvert() {
  Result<std::string> opened = adverts_.click();
  canvas_.invalidate();
  return opened;
}

bool GameSession::awaitAdServer(double realSeconds) {
  if (!adServer_) return true;
  auto until = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                      std::chrono::duration<double>(realSeconds));
  for (;;) {
    adServer_->deliver();
    if (!adServer_->waiting()) break;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  canvas_.invalidate();
  return true;
}

bool GameSession::closeAdvert() {
  bool closed = adverts_.close();
  canvas_.invalidate();
  return closed;
}

}  // namespace game
