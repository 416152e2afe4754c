#include "view/draw_list.h"

#include <algorithm>

namespace game {

bool contains(const Rect& r, float x, float y) { return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h; }

void DrawList::clear() {
  commands_.clear();
  regions_.clear();
  keptUsed_ = 0;
}

void DrawList::finish() { std::reverse(regions_.begin(), regions_.end()); }

std::string_view DrawList::keep(std::string_view text) {
  if (keptUsed_ == kept_.size()) kept_.emplace_back();
  std::string& slot = kept_[keptUsed_++];
  slot.assign(text);
  return slot;
}

const HitRegion* DrawList::regionAt(float x, float y) const {
  for (const HitRegion& r : regions_) {
    if (contains(r.rect, x, y)) return &r;
  }
  return nullptr;
}

const HitRegion* DrawList::controlRegion(std::string_view path) const {
  if (path.empty()) return nullptr;
  for (const HitRegion& r : regions_) {
    if (r.action != HitRegion::Action::Block && r.path == path) return &r;
  }
  return nullptr;
}

}  // namespace game
