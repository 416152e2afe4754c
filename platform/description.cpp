/*
 * Fills text patterns in one left-to-right pass, so braces inside an argument are not expanded.
 */
#include "platform/description.h"

namespace game {

std::string phrase(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(pattern.size() + 16);
  const std::string_view* next = args.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // "{} of {}" with only "3" gives "3 of {}"; surplus arguments are ignored.
    if (pattern[i] == '{' && i + 1 < pattern.size() && pattern[i + 1] == '}' && next != args.end()) {
      out.append(*next++);
      ++i;
    } else {
      out.push_back(pattern[i]);
    }
  }
  return out;
}

}  // namespace game
