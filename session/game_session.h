#pragma once
// One run of the game: the player's records, the random source, the audio,
// the scene catalogue and registered components, the house ad network, the
// engine that plays the scenes and the canvas that shows them. Every
// frontend drives the game through its step, its taps and its canvas.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime.h"
#include "engine/scene_catalogue.h"
#include "house_ads/ad_server.h"
#include "house_ads/house_ads.h"
#include "house_ads/settings_file.h"
#include "platform/component_registry.h"
#include "platform/fetcher.h"
#include "platform/result.h"
#include "platform/url_opener.h"
#include "platform/warnings.h"
#include "records/records_store.h"
#include "session/counted_audio.h"
#include "session/kept_urls.h"
#include "session/options.h"
#include "session/random_source.h"
#include "text/text_catalogue.h"
#include "view/canvas.h"

namespace game {

// What a run uses in place of its own parts; each left empty is the real one.
struct SessionServices {
  // Where the sound goes, counted on the way; none: the silent sink.
  std::unique_ptr<AudioSystem> audioDevice;
  // Where the player's records last in place of the file in the data
  // folder (the browser keeps them in local storage).
  std::unique_ptr<RecordsStorage> recordsStorage;
  // Where the scene files and settings.json are read, in place of the
  // options' scenes folder (the browser page has them compiled in).
  std::unique_ptr<SceneSource> scenes;
  RandomSource* random = nullptr;  // none: seeded from the options
  // A house network to run in place of one made from the settings.
  HouseAds* houseAds = nullptr;
  // What the scenes' advert components talk to, in place of the house network.
  AdSdk* ads = nullptr;
  // In place of settings.json (as read, the command line's say included).
  std::optional<SettingsFile> settings;
  // Ad tags in place of settings.json's for this run, as --ad-tags gives them
  // (the page has no files to name).
  std::optional<AdTags> adTags;
  // How adverts reach the ad servers of the units with an ad tag; none:
  // libcurl (made only when a unit has a tag; the page has its own).
  Fetcher* fetcher = nullptr;
  // Where a click-through opens; none: kept, unopened (see openedUrls()).
  UrlOpener* urlOpener = nullptr;
  // Components registered beside the game's.
  std::function<void(ComponentRegistry&)> registerMore;
};

class GameSession {
 public:
  using Services = SessionServices;

  // Reads the settings, opens the records, checks every scene file and
  // opens the first scene; a failure names the file and what is wrong.
  static Result<std::unique_ptr<GameSession>> start(const Options& options, Warnings& warnings, Services services = {});
  // The same, but the first scene opens before the others are checked, so
  // the first frame waits only for the scenes it shows. The caller runs
  // checkOwed() after that frame and before the player can reach another scene.
  static Result<std::unique_ptr<GameSession>> startFirstSceneFirst(const Options& options, Warnings& warnings,
                                                                   Services services = {});

  // Builds the session without checking or opening anything.
  GameSession(const Options& options, Warnings& warnings, Services services = {});
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // The launch check: every scene file, then the settings.
  Result<void> check();
  // The check startFirstSceneFirst left owed, run once; ok when none is.
  Result<void> checkOwed();
  // Opens --scene, or the start scene.
  Result<void> openFirstScene();

  // False once the game quit, or a scene it needed could not be built.
  bool running() const { return engine_.hasScene() && !engine_.fatalError() && !engine_.quitRequested(); }
  // One frame of `seconds` of game time.
  void step(double seconds);
  // One frame as `step` runs it, for a frontend about to show its picture:
  // a scene the frame loaded starts too, in a frame of no game time, so no
  // picture shows a scene before its start has filled it in.
  void stepShown(double seconds);
  // Whether the scene is ready for a picture (Runtime::started).
  bool sceneStarted() const { return engine_.started(); }
  // Uses the control at `path` as a player's tap would; refused (Covered)
  // while a full-screen advert shows.
  Runtime::TapResult tap(std::string_view path);
  // Game seconds until the game can change by itself (the engine's scene
  // or the house network): 0 while every frame has work, nullopt while
  // nothing changes until the player's input. A frontend may sleep then.
  std::optional<double> secondsUntilDue() const;
  // Ends the game as its quit button does.
  void quit() { engine_.quit(); }
  bool quitRequested() const { return engine_.quitRequested(); }
  // Why the game stopped: a scene it needed could not be built.
  const std::optional<std::string>& fatalError() const { return engine_.fatalError(); }
  // The scene being played, or null.
  Scene* scene() { return engine_.hasScene() ? &engine_.scene() : nullptr; }

  // The picture and the pointer and keys, as a frontend draws and feeds them.
  Canvas& canvas() {
    dealIfNewScene();
    return canvas_;
  }

  // Saves the records if they changed; false when the save failed (warned).
  bool saveIfChanged() { return records_->saveIfDirty(); }
  // Another game on the same records (a second tab of the page) saved them:
  // takes its changes, so the next save writes back only this game's own.
  void takeOthersRecords() { records_->refresh(); }
  // A record as text, or nullopt without one.
  std::optional<std::string> record(std::string_view key) const { return records_->describe(key); }
  bool soundPaused() const { return audio_.paused(); }
  // Clips the game has started so far, paused or not, on any device: all
  // of them, or those of one name.
  std::uint64_t clipsStarted() const { return audio_.started(); }
  CountedAudio::Count clipCount(std::string_view clip) const { return audio_.count(clip); }
  // Flashes hold still in place of fading (less motion on screen).
  void setSteadyFlashes(bool steady) { engine_.setSteadyFlashes(steady); }
  // The player's display settings; reduced motion holds flashes steady too.
  void setAppearance(const Canvas::Appearance& appearance) {
    canvas_.setAppearance(appearance);
    setSteadyFlashes(appearance.reducedMotion);
  }

  struct AdvertStatus {
    HouseAds::State banner, video;
    std::size_t interstitials;
  };
  AdvertStatus advertStatus() const;
  // Closes the full-screen advert; false when none shows.
  bool closeAdvert();
  // Taps the full-screen advert outside its close control (else an ad
  // server's banner): the click-through opened, or why none was.
  Result<std::string> clickAdvert();
  // A frontend could not show the advert creative at `uri`; false when no
  // advert shows it.
  bool mediaFailed(std::string_view uri) { return adverts_.mediaFailed(uri); }
  // Waits up to `realSeconds` of real time for the ad server's answers on
  // their way, handing over those that arrive; false if some are still out.
  bool awaitAdServer(double realSeconds);
  // The click-throughs opened, when the session opens them itself.
  const std::vector<std::string>& openedUrls() const { return keptUrls_.urls; }

  // The parts themselves, for tests and benchmarks that work on them.
  Runtime& engine() { return engine_; }
  RecordsStore& records() { return *records_; }
  CountedAudio& audio() { return audio_; }

 private:
  // The canvas's view of the session.
  class Stage final : public Canvas::Stage {
   public:
    explicit Stage(GameSession& session) : session_(session) {}
    const Scene* scene() override { return session_.scene(); }
    AdvertView adverts() override { return session_.adverts_.adverts(); }
    bool tap(std::string_view path) override { return session_.tap(path) == Runtime::TapResult::Ok; }
    void closeAdvert() override { session_.closeAdvert(); }
    const Texts& texts() override { return session_.engine_.texts(); }
    void clickAdvert() override { (void)session_.clickAdvert(); }

   private:
    GameSession& session_;
  };

  // Deals the board's places once for each scene opened.
  void dealIfNewScene();
  Failure noScenes() const;

  Options options_;
  Warnings& warnings_;
  std::optional<std::string> settingsProblem_;  // reported by check(), after the scenes
  SettingsFile settings_;
  std::unique_ptr<RecordsStore> records_;
  std::optional<std::string> textsProblem_;  // reported by check(), after the settings
  TextCatalogue texts_;
  std::uint64_t seed_;
  PcgRandom seeded_;
  RandomSource& random_;
  // The view's own stream of the same seed: where candidates are drawn
  // never touches what the game draws.
  PcgRandom placementRandom_;
  bool checkOwed_ = false;        // opened by startFirstSceneFirst, check() not yet run
  std::uint64_t dealtScene_ = 0;  // the engine's count of scenes opened, at the last deal
  CountedAudio audio_;
  SceneCatalogue catalogue_;
  ComponentRegistry registry_;
  std::unique_ptr<Fetcher> ownFetcher_;
  KeptUrls keptUrls_;
  std::unique_ptr<AdServer> adServer_;  // only with an ad tag
  std::unique_ptr<HouseAds> ownAdverts_;
  HouseAds& adverts_;  // outlives the engine, whose scenes hold its handles
  Runtime engine_;
  Stage stage_{*this};
  Canvas canvas_;
};

void registerGameComponents(ComponentRegistry& registry);

}  // namespace game
