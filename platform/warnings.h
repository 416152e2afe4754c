#pragma once
// The one way engine and game code warn: one line a person can act on, for
// something that went wrong while play goes on (a record that could not be
// saved, a scene element that is missing). main() sends them to stderr; tests
// collect them.
#include <string_view>

namespace game {

class Warnings {
 public:
  virtual ~Warnings() = default;
  virtual void warn(std::string_view message) = 0;
};

}  // namespace game
