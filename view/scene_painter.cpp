#include "view/scene_painter.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "engine/scene.h"
#include "view/hit_map.h"

namespace game {

namespace {

constexpr float kShadowDrop = 4;  // how far a raised control stands off its shadow
constexpr float kBorderWidth = 2;
constexpr Color kFocusColor{255, 209, 102, 255};
// A control that waits shows dimmed. Opaque colours rather than a see-through
// control: the renderers fill opaque shapes far faster than blended ones.
constexpr float kWaitingShade = 0.35f;
// A flashed object: its face lightens and a ring lights up round it, both
// as strong as the flash is.
constexpr float kHighlightLighten = 0.45f;
constexpr float kHighlightWidth = 4;
// A placeholder is drawn faint, so it reads as "nothing here yet".
constexpr float kPlaceholderAlpha = 0.5f;

// Clamped first, so never negative: adding a half and truncating rounds.
std::uint8_t channel(float v) {
  return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);  // NOLINT(bugprone-incorrect-roundings)
}

// shade > 0 darkens towards black, shade < 0 lightens towards white.
Color tinted(Color c, float shade, float alpha) {
  auto mix = [shade](std::uint8_t v) {
    return shade >= 0 ? channel(v * (1 - shade)) : channel(v + (255 - v) * -shade);
  };
  return {mix(c.r), mix(c.g), mix(c.b), channel(c.a * alpha)};
}

// The high-contrast look: black faces, white edges and words, yellow for
// what takes a tap, edges thick enough to see at a glance.
constexpr Color kContrastBack{0, 0, 0, 255};
constexpr Color kContrastInk{255, 255, 255, 255};
constexpr Color kContrastAccent{255, 221, 0, 255};
constexpr float kContrastBorderWidth = 4;

struct Palette {
  std::optional<Color> fill, border;
  Color text;
  float borderWidth;
  bool shadow;
};

Palette paletteFor(const SceneObject& object, const ObjectPlace& p, bool highContrast) {
  const Look& look = object.def().look;
  if (!highContrast) return {look.fill, look.border, look.textColor, kBorderWidth, p.control && look.fill};
  Palette c{std::nullopt, std::nullopt, p.control ? kContrastAccent : kContrastInk, kContrastBorderWidth, false};
  if (!look.fill && !look.border) return c;
  const bool background = p.drawn.w >= kCanvasWidth && p.drawn.h >= kCanvasHeight;
  c.fill = object.imagePart() ? kContrastInk : kContrastBack;
  if (!background) c.border = p.control ? kContrastAccent : kContrastInk;
  return c;
}

Rect grown(const Rect& r, float by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

void paintObject(const SceneObject& object, const ObjectPlace& p, bool highContrast, DrawList& out) {
  if (!p.hasRect) return;
  const Look& look = object.def().look;
  const Palette colors = paletteFor(object, p, highContrast);
  const Rect& r = p.drawn;
  const std::optional<Wait> wait = p.control ? object.waiting() : std::nullopt;
  const float alpha = p.alpha;
  const float shade = wait ? kWaitingShade : p.shade;
  const float lit = std::clamp(object.highlight(), 0.0f, 1.0f);
  if (p.animated && p.frame.glow > 0) {
    Color halo = highContrast ? kContrastAccent : look.fill ? *look.fill : look.textColor;
    // A round halo behind the middle of the object, so it never spills
    // onto a neighbour that its rectangle overlaps.
    float side = std::min(r.w, r.h);
    Rect g{r.x + (r.w - side) / 2, r.y + (r.h - side) / 2, side, side};
    DrawCommand glow;
    glow.rect = g;
    glow.radius = std::min(g.w, g.h) / 2;
    glow.fill = tinted(halo, -0.2f, 0.28f * p.frame.glow * alpha);
    out.add(glow);
  }
  if (colors.fill || colors.border) {
    float amount = object.imagePart() ? std::clamp(object.imagePart()->fill(), 0.0f, 1.0f) : 1.0f;
    if (colors.shadow) {
      DrawCommand shadow;
      shadow.rect = r;
      shadow.rect.y += p.pressed ? kShadowDrop - kPressSink : kShadowDrop;
      shadow.radius = look.radius * p.scale;
      shadow.fill = tinted(*colors.fill, 0.45f, alpha);
      out.add(shadow);
    }
    if (colors.fill && amount > 0) {
      DrawCommand face;
      face.rect = r;
      face.rect.w *= amount;
      face.radius = look.radius * p.scale;
      face.fill = tinted(*colors.fill, shade - kHighlightLighten * lit, alpha);
      out.add(face);
    }
    if (colors.border) {
      DrawCommand edge;
      edge.rect = r;
      edge.radius = look.radius * p.scale;
      edge.border = tinted(*colors.border, shade, alpha);
      edge.borderWidth = colors.borderWidth * p.scale;
      out.add(edge);
    }
  }
  if (lit > 0) {
    DrawCommand ring;
    ring.rect = grown(r, kHighlightWidth / 2);
    ring.radius = look.radius * p.scale + kHighlightWidth / 2;
    ring.border = tinted(kHighlightColor, 0, alpha * lit);
    ring.borderWidth = kHighlightWidth * p.scale;
    out.add(ring);
  }
  const TextPart* text = object.textPart();
  std::string_view shownText = wait ? wait->label : text ? text->text() : std::string_view{};
  const ObjectDef& def = object.def();
  const bool placeholder = !wait && text && def.placeholder && shownText == *def.text;
  if (placeholder) shownText = *def.placeholder;
  if (!shownText.empty()) {
    DrawCommand t;
    t.kind = DrawCommand::Kind::Text;
    t.rect = r;
    t.text = shownText;
    t.color = tinted(colors.text, 0, alpha * (placeholder ? kPlaceholderAlpha : 1));
    t.size = look.textSize * p.scale;
    t.align = look.align;
    t.bold = look.bold;
    out.add(t);
  }
}

}  // namespace

void ScenePainter::paint(const Scene& scene, const CanvasState& state, DrawList& out) {
  layout_.walk(scene, state, [&out, &state](const SceneObject& object, const ObjectPlace& p) {
    paintObject(object, p, state.highContrast, out);
  });
}

void paintFocusRing(const HitRegion& focused, bool highContrast, DrawList& out) {
  DrawCommand ring;
  ring.rect = grown(focused.rect, 4);
  ring.radius = focused.radius + 4;
  ring.border = highContrast ? kContrastInk : kFocusColor;
  ring.borderWidth = 3;
  out.add(ring);
}

}  // namespace game
