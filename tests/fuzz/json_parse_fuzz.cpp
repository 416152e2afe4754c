// The game's JSON reader and writer against nlohmann-json, which the game
// used before: any bytes must be refused with the same words at the same
// place, or read to a value that both write out alike. The bytes also go in
// as a text to write (bad UTF-8 and all) and, the first eight, as a double.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "json/json_parser.h"
#include "support/json_oracle.h"

namespace {

using nlohmann::json;

using game::json_oracle::ours;
using game::json_oracle::Outcome;
using game::json_oracle::theirs;

void same(const Outcome& a, const Outcome& b) {
  if (!(a == b)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  same(theirs(text, -1), ours(text, -1));
  same(theirs(text, 2), ours(text, 2));
  if (json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace) != game::JsonValue(text).dump()) {
    __builtin_trap();
  }
  if (size >= sizeof(double)) {
    double d;
    std::memcpy(&d, data, sizeof d);
    if (json(d).dump() != game::JsonValue(d).dump()) __builtin_trap();
  }
  return 0;
}
