#pragma once
// Turns the shown part of a scene tree into draw commands, where the scene
// layout places each object. A control is raised on a shadow and sinks into
// it while pressed, and shows dimmed with what it waits for while it waits
// (SceneObject::waiting); an image is filled from the left to its fill amount; an
// animated object glows behind its middle; a flashed object lights up, with a
// ring of kHighlightColor round it.
#include "view/draw_list.h"
#include "view/scene_layout.h"

namespace game {

struct HitRegion;

inline constexpr Color kHighlightColor{255, 224, 102, 255};

class ScenePainter {
 public:
  // Appends the scene to `out` in paint order. Reuses its buffers: a steady
  // frame allocates nothing.
  void paint(const Scene& scene, const CanvasState& state, DrawList& out);

 private:
  SceneLayout layout_;
};

// Draws the keyboard focus ring around `focused`, the focused control's
// region; white in the high-contrast look, whose controls are edged yellow.
void paintFocusRing(const HitRegion& focused, bool highContrast, DrawList& out);

}  // namespace game
