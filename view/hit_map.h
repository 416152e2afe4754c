#pragma once
// Where a tap can land on the canvas, topmost first: the shown controls, the
// panels and adverts in front of them, and the advert's close control. Each
// region keeps its own copy of the path it names, so the map stays good
// while the scene it came from is replaced.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.h"

namespace game {

struct HitRegion {
  enum class Action : unsigned char {
    Control,      // taps the control at `path`
    CloseAdvert,  // closes the full-screen advert
    Block,        // a panel or advert in front: the tap goes nowhere
  };
  Action action = Action::Block;
  Rect rect;
  float radius = 0;   // of the shape drawn there, for a focus ring
  std::string path;   // the control's path, or a name of the overlay's own
  bool back = false;  // a control that leads back (Escape, a phone's Back)
};

class HitMap {
 public:
  // Empties the map, keeping its storage: a steady refresh allocates nothing.
  void clear() { used_ = 0; }
  // Regions are added in paint order; finish() turns them topmost first.
  void add(HitRegion::Action action, const Rect& rect, float radius, std::string_view path, bool back = false);
  void finish();

  // Topmost first.
  std::span<const HitRegion> regions() const { return {regions_.data(), used_}; }
  // The topmost region holding the point, or null.
  const HitRegion* at(float x, float y) const;
  // The control (or close) region for `path`, or null.
  const HitRegion* control(std::string_view path) const;

 private:
  std::vector<HitRegion> regions_;  // the first used_ are in use
  std::size_t used_ = 0;
};

bool contains(const Rect& r, float x, float y);

}  // namespace game
