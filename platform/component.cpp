#include "platform/component.h"

namespace game {

const HandlerEntry* Component::findHandler(std::string_view name) const {
  for (const HandlerEntry& entry : handlers()) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

}  // namespace game
