#pragma once
// Turns the shown part of a scene tree into draw commands and hit regions.
//
// Objects are painted depth first, children after their parent, siblings in
// file order, so a panel shown over the board covers it. An object without a
// rectangle takes its parent's. A control is raised on a shadow and sinks
// into it while pressed; an image is filled from the left to its fill
// amount; an animator plays a pop-and-pulse clip over its object and
// children from its playback position, so speed 0 holds whatever frame it
// is on.
#include <cstddef>
#include <string_view>
#include <vector>

#include "view/draw_list.h"

namespace game {

class Scene;
class SceneObject;

// The player's pointer and keyboard as the picture shows them.
struct CanvasState {
  std::string_view pressed;  // path of the control held down, if any
  std::string_view hovered;  // path of the control under the mouse
  std::string_view focused;  // path of the control with the keyboard focus
  bool showFocus = false;    // the focus ring shows once the keyboard is used
};

// One frame of the animator's clip at playback position `seconds`.
struct AnimatorFrame {
  float scale = 1;
  float alpha = 1;
  float glow = 0;  // 0..1, strength of the halo behind the object
};
AnimatorFrame animatorFrame(double seconds);

class ScenePainter {
 public:
  // Appends the scene to `out` in paint order (call DrawList::finish after
  // any overlays). Reuses its buffers: a steady frame allocates nothing.
  void paint(const Scene& scene, const CanvasState& state, DrawList& out);

 private:
  struct Place {
    Rect rect;           // untransformed, inherited from the parent when absent
    bool hasRect = false;
    float s = 1, tx = 0, ty = 0;  // transform p' = s * p + t of this subtree
    float alpha = 1;
    float shade = 0;  // >0 darkens, <0 lightens the subtree's boxes
  };
  void paintObject(std::size_t index, SceneObject& object, const CanvasState& state, DrawList& out);

  std::vector<int> firstChild_, nextSibling_, lastChild_, stack_;
  std::vector<Place> places_;
};

// Draws the keyboard focus ring around the focused control, if shown.
void paintFocusRing(const CanvasState& state, DrawList& out);

}  // namespace game
