#pragma once
// Where the shown part of a scene lands on the canvas. The painter draws
// from it and the canvas maps taps from it, so what a player sees and where
// a tap lands always agree.
//
// Objects are visited depth first, children after their parent, siblings in
// file order (paint order). An object without a rectangle takes its
// parent's. An animator plays a pop-and-pulse clip over its object and
// children from its playback position, so speed 0 holds whatever frame it is
// on; a pressed control sinks, its children with it.
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/geometry.h"

namespace game {

class Placement;
class Scene;
class SceneObject;

// The player's pointer and keyboard as the picture shows them.
struct CanvasState {
  std::string_view pressed;              // path of the control held down, if any
  std::string_view hovered;              // path of the control under the mouse
  std::string_view focused;              // path of the control with the keyboard focus
  bool showFocus = false;                // the focus ring shows once the keyboard is used
  bool reducedMotion = false;            // a played clip holds still at rest size
  bool highContrast = false;             // black, white and yellow, with thicker edges
  const Placement* placement = nullptr;  // controls dealt to other places, if any
};

// How far a pressed control sinks into its shadow.
inline constexpr float kPressSink = 3;

// One frame of the animator's clip at playback position `seconds`.
struct AnimatorFrame {
  float scale = 1;
  float alpha = 1;
  float glow = 0;  // 0..1, strength of the halo behind the object
};
AnimatorFrame animatorFrame(double seconds);

// One shown object as it lands this frame.
struct ObjectPlace {
  bool hasRect = false;  // its own or an ancestor's; without one nothing shows
  // Where it rests, before its own clip and press: where a tap lands, so a
  // press never slides the target away from the finger.
  Rect rest;
  float restScale = 1;  // the scale `rest` is drawn at
  Rect drawn;           // where it is drawn
  float scale = 1;      // the scale it is drawn at
  float alpha = 1;
  float shade = 0;  // >0 darkens, <0 lightens its boxes
  bool control = false, pressed = false, hovered = false;
  bool animated = false;
  AnimatorFrame frame;  // of its animator, when animated
};

class SceneLayout {
 public:
  // Calls `visit(SceneObject&, const ObjectPlace&)` for each shown object in
  // paint order. Reuses its buffers: a steady frame allocates nothing.
  template <class Visit>
  void walk(const Scene& scene, const CanvasState& state, Visit&& visit) {
    walk(
        scene, state, [](void* v, SceneObject& o, const ObjectPlace& p) { (*static_cast<Visit*>(v))(o, p); }, &visit);
  }

 private:
  struct Transform {
    Rect rect;  // untransformed, inherited from the parent when absent
    bool hasRect = false;
    float s = 1, tx = 0, ty = 0;  // p' = s * p + t for this subtree
    float alpha = 1;
    float shade = 0;
  };
  void walk(const Scene& scene, const CanvasState& state, void (*visit)(void*, SceneObject&, const ObjectPlace&),
            void* context);
  ObjectPlace place(const Scene& scene, std::size_t index, SceneObject& object, const CanvasState& state);

  std::vector<int> firstChild_, nextSibling_, lastChild_, stack_;
  std::vector<Transform> transforms_;
};

}  // namespace game
