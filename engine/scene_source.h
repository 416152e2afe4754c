#pragma once
// Where the scene files come from: the scenes folder on a desktop, or a copy
// compiled into the program (the browser page has no files). Files are named
// from the scenes folder's root, with '/' and their extension:
// "Scenes/Menu.json", "settings.json".
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// One file's text, or why it could not be had; the reader words the
// message, since a scene and the settings say it differently.
struct SceneFileText {
  enum class Status { Ok, Missing, TooLarge, CannotSize, CannotOpen, CannotRead };
  Status status = Status::Ok;
  std::string text;    // Ok: the whole file
  std::string detail;  // CannotSize: the system's reason
};

class SceneSource {
 public:
  virtual ~SceneSource() = default;
  // How messages name the file (on a desktop, its path).
  virtual std::string shown(std::string_view file) const = 0;
  // How messages name the whole source, as "no scene files in WHERE/Scenes".
  virtual std::string where() const = 0;
  // Whether `file` is there to read.
  virtual bool has(std::string_view file) const = 0;
  // The text of `file`, when it holds at most `maxBytes`.
  virtual SceneFileText read(std::string_view file, std::size_t maxBytes) const = 0;
  // Every file below `folder` whose name ends in `extension`, named from the
  // root, in any order.
  virtual std::vector<std::string> list(std::string_view folder, std::string_view extension) const = 0;
};

}  // namespace game
