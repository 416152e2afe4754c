#pragma once
#include <stdexcept>
#include <string>

namespace game {

// A scene file or piece that cannot be used. The message names the file, the
// object or path and what is wrong, and is meant to be printed as it is.
class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace game
