/*
 * Refills kept strings slot by slot after clear(), so a view from keep() holds only until its slot
 * is reused.
 */
#include "view/draw_list.h"

namespace game {

void DrawList::clear() {
  commands_.clear();
  keptUsed_ = 0;
}

std::string_view DrawList::keep(std::string_view text) {
  if (keptUsed_ == kept_.size()) kept_.emplace_back();
  std::string& slot = kept_[keptUsed_++];
  slot.assign(text);
  return slot;
}

}  // namespace game
