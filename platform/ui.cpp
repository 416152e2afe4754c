/*
 * Formats an integer in a local buffer and shows it through setText().
 */
#include "platform/ui.h"

#include "platform/numbers.h"

namespace game {

void TextElement::setInt(std::int32_t value) {
  IntText buffer;
  setText(formatInt(value, buffer));
}

}  // namespace game
