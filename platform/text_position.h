#pragma once
// Where a byte sits in a text file, as a person looks for it in an editor.
#include <cstddef>
#include <string>
#include <string_view>

namespace game {

// "line L, column C" of byte `byte` of `text`, both counted from 1.
inline std::string textPosition(std::string_view text, std::size_t byte) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace game
