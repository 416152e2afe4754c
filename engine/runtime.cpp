/*
 * Drives one live scene through frame() and tap(), which both end in finishStep(), where a load
 * requested on the way is carried out. Until then the waiting load is a stop signal that the loops
 * check before each start, update or handler. Delayed calls and the flash point into the scene, so
 * open() drops them before it destroys the old one. Game time moves only in frame(), in whole
 * nanoseconds.
 */
#include "engine/runtime.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/settings.h"
#include "platform/warnings.h"

namespace game {

namespace {
// Rounds to the nearest nanosecond, so due times add and compare as integers: 0.25 becomes
// 250000000.
std::int64_t toNs(double seconds) { return std::llround(seconds * 1e9); }
}  // namespace

Runtime::Runtime(SceneCatalogue& catalogue, const ComponentRegistry& registry, Services services)
    : catalogue_(catalogue),
      registry_(registry),
      services_(services),
      texts_(services.texts ? services.texts : &english_) {
  calls_.reserve(256);
  due_.reserve(256);
}

// Without the explicit reset the members declared after scene_ would be destroyed before it; this
// way the scene goes while the rest of the runtime still exists.
Runtime::~Runtime() {
  calls_.clear();
  scene_.reset();
}

Result<void> Runtime::open(std::string_view path) {
  Result<const SceneTemplate*> source = catalogue_.get(path);
  if (!source) return fail(source.error());
  calls_.clear();
  pendingLoad_.reset();
  flashed_ = nullptr;
  // The old scene goes before the new one is built, as a load replaces it.
  scene_.reset();
  started_.clear();
  Result<std::unique_ptr<Scene>> built = Scene::build(**source, *this, registry_, services_.audio);
  if (!built) return fail(built.error());
  scene_ = std::move(built).value();
  ++opened_;
  // One flag per component, in scene order; the next startPending() turns them true.
  started_.assign(scene_->components().size(), false);
  return {};
}

// The trial scene is local and goes on return, so the live scene, its calls and its flash stay as
// they are.
Result<void> Runtime::check(std::string_view path) {
  Result<const SceneTemplate*> source = catalogue_.get(path);
  if (!source) return fail(source.error());
  Result<std::unique_ptr<Scene>> trial = Scene::build(**source, *this, registry_, services_.audio);
  if (!trial) return fail(trial.error());
  return {};
}

AdSdk& Runtime::ads() {
  if (!services_.ads) throw std::logic_error("this runtime was started without an ad network");
  return *services_.ads;
}

const GameSettings& Runtime::settings() {
  static const GameSettings none;
  return services_.settings ? *services_.settings : none;
}

bool Runtime::chooseLanguage(std::string_view code) {
  if (!texts_->choose(code)) return false;
  if (scene_) scene_->translate(*texts_);
  return true;
}

void Runtime::frame(double seconds) {
  if (!scene_ || fatal_ || quit_) return;
  // The clock moves before anything runs, so a delay asked for during this frame counts from the
  // frame's new time, and a zero delay asked for in update() falls due in the same frame.
  nowNs_ += toNs(seconds);

  startPending();
  const auto& components = scene_->components();
  for (std::size_t i = 0; i < components.size() && !leaving(); ++i) {
    if (components[i]->wantsUpdate()) components[i]->update();
  }
  for (auto& object : scene_->objects()) {
    if (AnimatorPart* animator = object->animatorPart()) animator->position += seconds * animator->speed();
  }
  advanceFlash(seconds);
  if (!leaving()) runDueCalls();
  finishStep();
}

std::optional<double> Runtime::secondsUntilDue() const {
  if (!scene_ || fatal_ || quit_) return std::nullopt;
  if (!started()) return 0.0;
  if (flashed_ && !steadyFlashes_) return 0.0;  // each frame of a flash looks different
  for (const auto& object : scene_->objects()) {
    if (const AnimatorPart* animator = object->animatorPart(); animator && animator->speed() != 0) return 0.0;
  }
  if (calls_.empty()) return std::nullopt;
  auto first = std::min_element(calls_.begin(), calls_.end(),
                                [](const DelayedCall& a, const DelayedCall& b) { return a.dueNs < b.dueNs; });
  // A call due at 2500000000 with the clock at 2000000000 gives 0.5; an overdue one gives 0, not a
  // negative wait.
  return static_cast<double>(std::max<std::int64_t>(0, first->dueNs - nowNs_)) / 1e9;
}

bool Runtime::started() const {
  return scene_ && !pendingLoad_ && std::find(started_.begin(), started_.end(), false) == started_.end();
}

void Runtime::startPending() {
  const auto& components = scene_->components();
  for (std::size_t i = 0; i < components.size() && !leaving(); ++i) {
    if (!started_[i]) {
      // Marked before the call, so that a component is not started a second time if its start()
      // leads back here.
      started_[i] = true;
      components[i]->start();
    }
  }
}

// Due calls move to due_ before any handler runs, because a handler may add to calls_ through
// invokeLater(). A call added that way waits for a later frame even with no delay. Equal due times
// run in the order they were asked for.
void Runtime::runDueCalls() {
  due_.clear();
  auto isDue = [this](const DelayedCall& c) { return c.dueNs <= nowNs_; };
  for (const DelayedCall& c : calls_) {
    if (isDue(c)) due_.push_back(c);
  }
  if (due_.empty()) return;
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), isDue), calls_.end());
  std::sort(due_.begin(), due_.end(), [](const DelayedCall& a, const DelayedCall& b) {
    return a.dueNs != b.dueNs ? a.dueNs < b.dueNs : a.order < b.order;
  });
  for (const DelayedCall& c : due_) {
    if (leaving()) break;
    c.handler->call(*c.target, c.handler->arg);
  }
}

void Runtime::finishStep() {
  if (!pendingLoad_) return;
  // Moved out first because open() resets pendingLoad_ and would otherwise destroy the text its
  // path argument views.
  std::string path = std::move(*pendingLoad_);
  if (Result<void> opened = open(path); !opened) {
    fatal_ = opened.error();
    scene_.reset();
  }
}

Runtime::TapResult Runtime::tap(std::string_view path, bool covered) {
  if (!scene_) return TapResult::Absent;
  SceneObject* control = scene_->object(path);
  if (!control) return TapResult::Absent;
  return tap(*control, covered);
}

// The first reason that applies is the answer, so a covered control that is also hidden answers
// Covered. The result is settled before the handlers run: a tap that requests a load still answers
// Ok. finishStep() may destroy the scene and `control` with it, so nothing touches the control
// afterwards.
Runtime::TapResult Runtime::tap(SceneObject& control, bool covered) {
  if (leaving() || fatal_ || quit_) return TapResult::Leaving;
  // A tap can come between a load and the new scene's first frame (two
  // quick taps). Its handlers rely on what start() sets up, so the scene
  // starts first, as it would have on that frame.
  startPending();
  TapResult result = TapResult::Ok;
  if (leaving()) {
    result = TapResult::Leaving;
  } else if (covered) {
    result = TapResult::Covered;
  } else if (!control.shownInTree()) {
    result = TapResult::Hidden;
  } else if (!control.isControl()) {
    result = TapResult::Unbound;
  } else if (control.waiting()) {
    result = TapResult::Waiting;
  } else {
    for (const TapBinding& binding : control.taps()) {
      if (leaving()) break;
      binding.handler->call(*binding.target, binding.handler->arg);
    }
  }
  finishStep();
  return result;
}

void Runtime::loadScene(std::string_view path) {
  // The first request wins; the leaving scene runs nothing more anyway.
  if (!pendingLoad_) pendingLoad_ = std::string(path);
}

GameObject* Runtime::find(std::string_view path) {
  if (!scene_) return nullptr;
  SceneObject* o = scene_->object(path);
  // A hidden object answers as if it were absent.
  return o && o->shownInTree() ? o : nullptr;
}

GameObject* Runtime::findByName(std::string_view name) { return scene_ ? scene_->shownByName(name) : nullptr; }

void Runtime::invokeLater(Component& target, std::string_view handler, double seconds) {
  const HandlerEntry* entry = target.findHandler(handler);
  if (!entry) {
    // A component asking for a handler it does not publish is our own bug;
    // say so rather than stop the frame loop.
    services_.warnings.warn("warning: object \"" + std::string(target.object().path()) +
                            "\" asked for a delayed call of " + std::string(handler) +
                            ", a handler none of its components publishes; ignored");
    return;
  }
  calls_.push_back({nowNs_ + toNs(seconds), callOrder_++, &target, entry});
}

// Starting a flash ends the one before it, whose highlight must go to 0 here because
// advanceFlash() knows only the newest. A length of zero or less ends at once, unless flashes are
// steady.
void Runtime::flash(GameObject& object, double seconds) {
  // Only an object of the live scene, found again by its path: the engine
  // keeps no pointer into a scene that is gone.
  SceneObject* target = scene_ ? scene_->object(object.path()) : nullptr;
  if (!target) return;
  if (flashed_) flashed_->setHighlight(0);
  flashed_ = target;
  flashSeconds_ = std::max(seconds, 0.0);
  flashLeft_ = flashSeconds_;
  target->setHighlight(1);
  if (!steadyFlashes_ && flashLeft_ <= 0) advanceFlash(0);
}

// The highlight fades in a straight line: 0.5 s into a 2 s flash 1.5 s are left, which gives 0.75.
// A steady flash keeps its full highlight until another flash replaces it or the scene goes.
void Runtime::advanceFlash(double seconds) {
  if (!flashed_ || steadyFlashes_) return;
  flashLeft_ -= seconds;
  if (flashLeft_ > 0) {
    flashed_->setHighlight(static_cast<float>(flashLeft_ / flashSeconds_));
  } else {
    flashed_->setHighlight(0);
    flashed_ = nullptr;
  }
}

}  // namespace game
