#pragma once
// Our engine: owns the live scene, runs the frame loop, dispatches taps to
// handlers, runs delayed calls on game time and carries out scene loads.
//
// One frame: start the components that have not started yet, update all of
// them in scene order, run the delayed calls that have fallen due, then carry
// out a requested scene load. A tap is an input event between frames; a load
// it requests is carried out as soon as the tap's handlers are done, so
// nothing runs against a destroyed object and the next frame starts the new
// scene.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene.h"
#include "engine/scene_catalogue.h"
#include "platform/component_registry.h"
#include "platform/engine.h"
#include "platform/result.h"
#include "text/text_catalogue.h"

namespace game {

class Runtime final : public Engine {
 public:
  struct Services {
    PreferenceStore& prefs;
    RandomSource& random;
    AudioSystem& audio;
    Warnings& warnings;
    AdSdk* ads = nullptr;
    const GameSettings* settings = nullptr;  // none: every setting empty
    TextCatalogue* texts = nullptr;          // none: every text in English
  };

  Runtime(SceneCatalogue& catalogue, const ComponentRegistry& registry, Services services);
  ~Runtime() override;

  // Builds the scene at `path` now, replacing any current one, or says why
  // the scene cannot be built (then a scene that could not be read stays,
  // and one whose contract failed leaves no scene).
  Result<void> open(std::string_view path);
  // Builds the scene at `path` once and throws it away: checks the file and
  // every component's contract without starting anything.
  Result<void> check(std::string_view path);

  // Advances game time by `seconds` and runs one frame.
  void frame(double seconds);

  enum class TapResult { Ok, Absent, Hidden, Unbound, Leaving, Covered, Waiting };
  // Uses the control at hierarchy path `path` as a player's tap would. While
  // `covered` (something the scene does not draw lies over it, such as a
  // full-screen advert) the tap reaches no handler and answers Covered, and
  // while the control waits (SceneObject::waiting) it answers Waiting; the
  // scene still starts first, as for any tap.
  TapResult tap(std::string_view path, bool covered = false);

  bool quitRequested() const { return quit_; }
  // Set when a requested scene could not be built; the loop should stop.
  const std::optional<std::string>& fatalError() const { return fatal_; }
  bool hasScene() const { return scene_ != nullptr; }
  // How many scenes have been built and opened so far: a new number, a new scene.
  std::uint64_t scenesOpened() const { return opened_; }
  Scene& scene() { return *scene_; }
  const Scene& scene() const { return *scene_; }
  std::size_t pendingCalls() const { return calls_.size(); }
  // Game seconds until the scene can change by itself: 0 while the next
  // frame has work of its own (components to start, a load to carry out, an
  // animator playing), the time to the earliest delayed call, or nullopt
  // while nothing changes until a tap.
  std::optional<double> secondsUntilDue() const;
  // Whether the scene is as its pictures should show it: every component
  // has started and no load waits. A scene loaded at the end of a frame or
  // a tap is not, until the next frame starts it.
  bool started() const;

  // Engine
  void loadScene(std::string_view path) override;
  GameObject* find(std::string_view path) override;
  GameObject* findByName(std::string_view name) override;
  void invokeLater(Component& target, std::string_view handler, double seconds) override;
  void flash(GameObject& object, double seconds) override;
  // Flashes hold still (a player who asked for less motion); off by default.
  void setSteadyFlashes(bool steady) { steadyFlashes_ = steady; }
  bool steadyFlashes() const { return steadyFlashes_; }
  void quit() override { quit_ = true; }
  PreferenceStore& prefs() override { return services_.prefs; }
  RandomSource& random() override { return services_.random; }
  AudioSystem& audio() override { return services_.audio; }
  AdSdk& ads() override;
  const GameSettings& settings() override;
  Warnings& warnings() override { return services_.warnings; }
  const Texts& texts() override { return *texts_; }
  bool chooseLanguage(std::string_view code) override;

 private:
  struct DelayedCall {
    std::int64_t dueNs;
    std::uint64_t order;
    Component* target;
    const HandlerEntry* handler;
  };

  bool leaving() const { return pendingLoad_.has_value(); }
  TapResult tap(SceneObject& control, bool covered);
  void startPending();
  void runDueCalls();
  void finishStep();
  void advanceFlash(double seconds);

  SceneCatalogue& catalogue_;
  const ComponentRegistry& registry_;
  Services services_;
  TextCatalogue english_;  // the texts when the services name no catalogue
  TextCatalogue* texts_;
  std::unique_ptr<Scene> scene_;
  std::vector<bool> started_;
  std::vector<DelayedCall> calls_;
  std::vector<DelayedCall> due_;
  std::optional<std::string> pendingLoad_;
  std::optional<std::string> fatal_;
  std::int64_t nowNs_ = 0;
  std::uint64_t callOrder_ = 0;
  bool quit_ = false;
  std::uint64_t opened_ = 0;
  // The scene's one flash: the object, its length and the time it has left.
  SceneObject* flashed_ = nullptr;
  double flashSeconds_ = 0, flashLeft_ = 0;
  bool steadyFlashes_ = false;
};

}  // namespace game
