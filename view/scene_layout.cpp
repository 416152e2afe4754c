/*
 * Walks a scene's tree and works out where each shown object rests, where it is drawn and how it
 * is tinted. walk() rebuilds the child lists on each call, then takes objects off a stack. place()
 * starts from the parent's entry in transforms_, applies the object's own rectangle, dealt shift,
 * clip and press in that order, and stores the result for the children, so a parent has to be
 * placed before them.
 */
#include "view/scene_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/scene.h"
#include "view/placement.h"

namespace game {

namespace {

constexpr double kPopSeconds = 0.35;
constexpr double kPulseSeconds = 0.9;

Rect transformed(const Rect& r, float s, float tx, float ty) { return {r.x * s + tx, r.y * s + ty, r.w * s, r.h * s}; }

}  // namespace

AnimatorFrame animatorFrame(double seconds) {
  double p = std::max(0.0, seconds);
  AnimatorFrame f;
  if (p < kPopSeconds) {
    // A faint, small mark that pops up to full size with a little overshoot.
    double t = p / kPopSeconds;
    constexpr double c1 = 1.70158, c3 = c1 + 1;
    // Runs from 0 at t = 0 to 1 at t = 1, peaking near 1.1 on the way, so the scale goes from 0.8
    // past 1.02 and settles at 1.
    double back = 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2);
    f.scale = static_cast<float>(0.8 + 0.2 * back);
    f.alpha = static_cast<float>(0.22 + 0.78 * t);
    f.glow = static_cast<float>(t);
  } else {
    // The wave starts at 0, so the scale carries on from the pop's 1 without a jump, then swings
    // between 0.93 and 1.07.
    double wave = std::sin((p - kPopSeconds) / kPulseSeconds * 2 * 3.14159265358979);
    f.scale = static_cast<float>(1 + 0.07 * wave);
    f.glow = static_cast<float>(0.6 + 0.4 * wave);
  }
  return f;
}

void SceneLayout::walk(const Scene& scene, const CanvasState& state,
                       void (*visit)(void*, SceneObject&, const ObjectPlace&), void* context) {
  const auto& objects = scene.objects();
  const std::size_t n = objects.size();
  firstChild_.assign(n, -1);
  lastChild_.assign(n, -1);
  nextSibling_.assign(n, -1);
  transforms_.resize(n);
  stack_.clear();

  // Children lists in file order; roots pushed last-first so they pop in order.
  for (std::size_t i = 0; i < n; ++i) {
    int parent = objects[i]->def().parent;
    int self = static_cast<int>(i);
    if (parent < 0) continue;
    if (lastChild_[parent] < 0) {
      firstChild_[parent] = self;
    } else {
      nextSibling_[lastChild_[parent]] = self;
    }
    lastChild_[parent] = self;
  }
  for (std::size_t i = n; i-- > 0;) {
    if (objects[i]->def().parent < 0) stack_.push_back(static_cast<int>(i));
  }

  while (!stack_.empty()) {
    std::size_t index = static_cast<std::size_t>(stack_.back());
    stack_.pop_back();
    SceneObject& object = *objects[index];
    // Skipping here also hides the whole subtree, since its children are never pushed.
    if (!object.shownSelf()) continue;
    visit(context, object, place(scene, index, object, state));

    // Children hang below in file order: push them last-first.
    std::size_t mark = stack_.size();
    for (int c = firstChild_[index]; c >= 0; c = nextSibling_[static_cast<std::size_t>(c)]) stack_.push_back(c);
    std::reverse(stack_.begin() + static_cast<std::ptrdiff_t>(mark), stack_.end());
  }
}

ObjectPlace SceneLayout::place(const Scene& scene, std::size_t index, SceneObject& object, const CanvasState& state) {
  const ObjectDef& def = object.def();
  Transform own;
  if (def.parent >= 0) own = transforms_[static_cast<std::size_t>(def.parent)];
  if (def.rect) {
    own.rect = *def.rect;
    own.hasRect = true;
  }
  if (const PlaceShift* shift = state.placement ? state.placement->shift(scene, index) : nullptr) {
    // The shift is in unscaled units, so it grows with the inherited scale. It is applied before
    // `rest` is taken, so that taps follow the moved control.
    own.tx += own.s * shift->dx;
    own.ty += own.s * shift->dy;
  }

  ObjectPlace p;
  p.hasRect = own.hasRect;
  // Leaves out this object's own clip and press, but a parent's are already in the inherited
  // transform.
  p.rest = transformed(own.rect, own.s, own.tx, own.ty);
  p.restScale = own.s;
  p.control = object.isControl();
  p.pressed = p.control && object.path() == state.pressed;
  p.hovered = p.control && !p.pressed && object.path() == state.hovered;

  if (AnimatorPart* animator = object.animatorPart()) {
    // Held still once it has played: the mark shows, without the pop and pulse.
    p.frame = state.reducedMotion && animator->position > 0 ? AnimatorFrame{.scale = 1, .alpha = 1, .glow = 1}
                                                            : animatorFrame(animator->position);
    p.animated = true;
    float cx = own.rect.x + own.rect.w / 2, cy = own.rect.y + own.rect.h / 2;
    // Keeps the centre still while scaling: with s 1, frame scale 0.8 and cx 100, tx gains 20 and
    // the centre stays at 80 + 20 = 100. This needs the old own.s, so the scale is multiplied in
    // afterwards.
    own.tx += own.s * (1 - p.frame.scale) * cx;
    own.ty += own.s * (1 - p.frame.scale) * cy;
    own.s *= p.frame.scale;
    own.alpha *= p.frame.alpha;
  }
  if (p.pressed) {
    // Added to the offset unscaled, so the sink is the same distance on the canvas at any scale.
    own.ty += kPressSink;
    own.shade += 0.12f;
  } else if (p.hovered) {
    own.shade -= 0.07f;
  }
  p.drawn = transformed(own.rect, own.s, own.tx, own.ty);
  p.scale = own.s;
  p.alpha = own.alpha;
  p.shade = own.shade;
  // What the children inherit: this object's transform and tint.
  transforms_[index] = own;
  return p;
}

}  // namespace game
