#pragma once
// Component classes registered by the names scene files use.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/component.h"

namespace game {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>(const ComponentContext&)>;

  // Registers `name`; a name registered twice is a programming error.
  void add(std::string name, Factory factory);
  template <typename T>
  void add(std::string name) {
    add(std::move(name), [](const ComponentContext& c) { return std::make_unique<T>(c); });
  }
  // The factory registered under `name`, or null.
  const Factory* find(std::string_view name) const;

 private:
  std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace game
