/*
 * Resolves handler names by a linear scan of the component's own table, where the first match
 * wins.
 */
#include "platform/component.h"

#include "platform/engine.h"

namespace game {

const HandlerEntry* Component::findHandler(std::string_view name) const {
  for (const HandlerEntry& entry : handlers()) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

const Texts& Component::texts() const { return engine_->texts(); }

}  // namespace game
