#include "view/scene_painter.h"

#include <algorithm>
#include <cmath>

#include "engine/scene.h"

namespace game {

namespace {

constexpr double kPopSeconds = 0.35;
constexpr double kPulseSeconds = 0.9;
constexpr float kShadowDrop = 4;  // how far a raised control stands off its shadow
constexpr float kPressSink = 3;
constexpr float kBorderWidth = 2;
constexpr Color kFocusColor{255, 209, 102, 255};

std::uint8_t channel(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

// shade > 0 darkens towards black, shade < 0 lightens towards white.
Color tinted(Color c, float shade, float alpha) {
  auto mix = [shade](std::uint8_t v) {
    return shade >= 0 ? channel(v * (1 - shade)) : channel(v + (255 - v) * -shade);
  };
  return {mix(c.r), mix(c.g), mix(c.b), channel(c.a * alpha)};
}

Rect transformed(const Rect& r, float s, float tx, float ty) { return {r.x * s + tx, r.y * s + ty, r.w * s, r.h * s}; }

Rect grown(const Rect& r, float by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

}  // namespace

AnimatorFrame animatorFrame(double seconds) {
  double p = std::max(0.0, seconds);
  AnimatorFrame f;
  if (p < kPopSeconds) {
    // A faint, small mark that pops up to full size with a little overshoot.
    double t = p / kPopSeconds;
    constexpr double c1 = 1.70158, c3 = c1 + 1;
    double back = 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2);
    f.scale = static_cast<float>(0.8 + 0.2 * back);
    f.alpha = static_cast<float>(0.22 + 0.78 * t);
    f.glow = static_cast<float>(t);
  } else {
    double wave = std::sin((p - kPopSeconds) / kPulseSeconds * 2 * 3.14159265358979);
    f.scale = static_cast<float>(1 + 0.07 * wave);
    f.glow = static_cast<float>(0.6 + 0.4 * wave);
  }
  return f;
}

void ScenePainter::paint(const Scene& scene, const CanvasState& state, DrawList& out) {
  const auto& objects = scene.objects();
  const std::size_t n = objects.size();
  firstChild_.assign(n, -1);
  lastChild_.assign(n, -1);
  nextSibling_.assign(n, -1);
  places_.resize(n);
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
    int index = stack_.back();
    stack_.pop_back();
    SceneObject& object = *objects[static_cast<std::size_t>(index)];
    if (!object.shownSelf()) continue;
    const ObjectDef& def = object.def();

    Place place;
    if (def.parent >= 0) place = places_[static_cast<std::size_t>(def.parent)];
    if (def.rect) {
      place.rect = *def.rect;
      place.hasRect = true;
    }
    places_[static_cast<std::size_t>(index)] = place;
    paintObject(static_cast<std::size_t>(index), object, state, out);

    // Children hang below in file order: push them last-first.
    int first = firstChild_[static_cast<std::size_t>(index)];
    std::size_t mark = stack_.size();
    for (int c = first; c >= 0; c = nextSibling_[static_cast<std::size_t>(c)]) stack_.push_back(c);
    std::reverse(stack_.begin() + static_cast<std::ptrdiff_t>(mark), stack_.end());
  }
}

void ScenePainter::paintObject(std::size_t index, SceneObject& object, const CanvasState& state, DrawList& out) {
  const Look& look = object.def().look;
  const Place inherited = places_[index];
  Place own = inherited;
  const bool control = object.isControl();
  const bool pressed = control && object.path() == state.pressed;
  const bool hovered = control && !pressed && object.path() == state.hovered;

  // The region stays where the control rests, so a press never slides the
  // target away from the finger.
  Rect rest = transformed(own.rect, own.s, own.tx, own.ty);

  AnimatorFrame frame;
  bool animated = false;
  if (AnimatorPart* animator = object.animatorPart()) {
    frame = animatorFrame(animator->position);
    animated = true;
    float cx = own.rect.x + own.rect.w / 2, cy = own.rect.y + own.rect.h / 2;
    own.tx += own.s * (1 - frame.scale) * cx;
    own.ty += own.s * (1 - frame.scale) * cy;
    own.s *= frame.scale;
    own.alpha *= frame.alpha;
  }
  if (pressed) {
    own.ty += kPressSink;
    own.shade += 0.12f;
  } else if (hovered) {
    own.shade -= 0.07f;
  }
  Rect r = transformed(own.rect, own.s, own.tx, own.ty);

  if (own.hasRect) {
    if (animated && frame.glow > 0) {
      Color halo = look.fill ? *look.fill : look.textColor;
      // A round halo behind the middle of the object, so it never spills
      // onto a neighbour that its rectangle overlaps.
      float side = std::min(r.w, r.h);
      Rect g{r.x + (r.w - side) / 2, r.y + (r.h - side) / 2, side, side};
      DrawCommand glow;
      glow.rect = g;
      glow.radius = std::min(g.w, g.h) / 2;
      glow.fill = tinted(halo, -0.2f, 0.28f * frame.glow * own.alpha);
      out.add(glow);
    }
    if (look.fill || look.border) {
      float amount = object.imagePart() ? std::clamp(object.imagePart()->fill(), 0.0f, 1.0f) : 1.0f;
      if (control && look.fill) {
        DrawCommand shadow;
        shadow.rect = r;
        shadow.rect.y += pressed ? kShadowDrop - kPressSink : kShadowDrop;
        shadow.radius = look.radius * own.s;
        shadow.fill = tinted(*look.fill, 0.45f, own.alpha);
        out.add(shadow);
      }
      if (look.fill && amount > 0) {
        DrawCommand face;
        face.rect = r;
        face.rect.w *= amount;
        face.radius = look.radius * own.s;
        face.fill = tinted(*look.fill, own.shade, own.alpha);
        out.add(face);
      }
      if (look.border) {
        DrawCommand edge;
        edge.rect = r;
        edge.radius = look.radius * own.s;
        edge.border = tinted(*look.border, own.shade, own.alpha);
        edge.borderWidth = kBorderWidth * own.s;
        out.add(edge);
      }
    }
    if (const TextPart* text = object.textPart(); text && !text->text().empty()) {
      DrawCommand t;
      t.kind = DrawCommand::Kind::Text;
      t.rect = r;
      t.text = text->text();
      t.color = tinted(look.textColor, 0, own.alpha);
      t.size = look.textSize * own.s;
      t.align = look.align;
      t.bold = look.bold;
      out.add(t);
    }
    if (control) {
      out.addRegion({HitRegion::Action::Control, rest, look.radius * inherited.s, &object, object.path()});
    } else if (look.fill) {
      out.addRegion({HitRegion::Action::Block, rest, look.radius * inherited.s, nullptr, object.path()});
    }
  }
  // What the children inherit: this object's transform and tint.
  places_[index] = own;
}

void paintFocusRing(const CanvasState& state, DrawList& out) {
  if (!state.showFocus) return;
  const HitRegion* region = out.controlRegion(state.focused);
  if (!region) return;
  DrawCommand ring;
  ring.rect = grown(region->rect, 4);
  ring.radius = region->radius + 4;
  ring.border = kFocusColor;
  ring.borderWidth = 3;
  out.add(ring);
}

}  // namespace game
