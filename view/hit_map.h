#pragma once
// Where a tap can land on the canvas, topmost first: the shown controls, the
// panels and adverts in front of them, and the advert's close control. Each
// region keeps its own copy of the path it names, so the map stays good
// while the scene it came from is replaced.
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.h"

namespace game {

struct HitRegion {
  enum class Action : unsigned char {
    Control,      // taps the control at `path`
    CloseAdvert,  // closes the full-screen advert
    ClickAdvert,  // an ad server's advert: opens its click-through
    Block,        // a panel or advert in front: the tap goes nowhere
  };
  // What a control means to the keyboard.
  enum class Role : unsigned char {
    Plain,
    Back,    // leads back (Escape, a phone's Back)
    Onward,  // the way on that a panel offers: it takes the focus when it appears
    Hint,    // asks for a hint (H jumps to it)
    Pick,    // one of a board's choices: after Enter the focus moves on to the next one
  };
  Action action = Action::Block;
  Rect rect;
  float radius = 0;  // of the shape drawn there, for a focus ring
  std::string path;  // the control's path, or a name of the overlay's own
  Role role = Role::Plain;
};

class HitMap {
 public:
  // The regions, topmost first.
  class Topmost {
   public:
    Topmost(const HitRegion* first, std::size_t count) : first_(first), count_(count) {}
    std::reverse_iterator<const HitRegion*> begin() const { return std::reverse_iterator(first_ + count_); }
    std::reverse_iterator<const HitRegion*> end() const { return std::reverse_iterator(first_); }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const HitRegion& operator[](std::size_t i) const { return first_[count_ - 1 - i]; }

   private:
    const HitRegion* first_;
    std::size_t count_;
  };

  // Empties the map, keeping its storage: a steady refresh allocates nothing.
  void clear() { used_ = 0; }
  // Regions are added in paint order.
  void add(HitRegion::Action action, const Rect& rect, float radius, std::string_view path,
           HitRegion::Role role = HitRegion::Role::Plain);

  Topmost regions() const { return {regions_.data(), used_}; }
  // The topmost region holding the point, or null.
  const HitRegion* at(float x, float y) const;
  // The control (or close) region for `path`, or null.
  const HitRegion* control(std::string_view path) const;

 private:
  // The first used_ are in use, in paint order, so each slot keeps holding
  // the same region (and the room for its path) from one refresh to the next.
  std::vector<HitRegion> regions_;
  std::size_t used_ = 0;
};

bool contains(const Rect& r, float x, float y);

}  // namespace game
