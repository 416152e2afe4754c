/*
 * Stores regions in paint order and searches them from the last added back, so what is painted on
 * top wins.
 */
#include "view/hit_map.h"

namespace game {

// The right and bottom edges are outside: with x 10 and w 20, 10 hits and 30 does not.
bool contains(const Rect& r, float x, float y) { return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h; }

void HitMap::add(HitRegion::Action action, const Rect& rect, float radius, std::string_view path,
                 HitRegion::Role role) {
  if (used_ == regions_.size()) regions_.emplace_back();
  HitRegion& r = regions_[used_++];
  r.action = action;
  r.rect = rect;
  r.radius = radius;
  // A reused slot still holds an earlier region, so each field is overwritten.
  r.path.assign(path);
  r.role = role;
}

const HitRegion* HitMap::at(float x, float y) const {
  for (const HitRegion& r : regions()) {
    if (contains(r.rect, x, y)) return &r;
  }
  return nullptr;
}

const HitRegion* HitMap::control(std::string_view path) const {
  if (path.empty()) return nullptr;
  for (const HitRegion& r : regions()) {
    if (r.action != HitRegion::Action::Block && r.path == path) return &r;
  }
  return nullptr;
}

}  // namespace game
