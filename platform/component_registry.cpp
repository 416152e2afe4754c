/*
 * Keeps one factory per component name and hands out pointers into its map.
 */
#include "platform/component_registry.h"

#include <stdexcept>

namespace game {

void ComponentRegistry::add(std::string name, Factory factory) {
  auto [it, inserted] = factories_.emplace(std::move(name), std::move(factory));
  // emplace keeps the first factory, so the message reads the stored key, not the moved-from
  // `name`.
  if (!inserted) throw std::logic_error("component registered twice: " + it->first);
}

const ComponentRegistry::Factory* ComponentRegistry::find(std::string_view name) const {
  auto it = factories_.find(name);
  return it == factories_.end() ? nullptr : &it->second;
}

}  // namespace game
