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

namespace {

using nlohmann::json;

struct Outcome {
  bool ok = false;
  std::string text;  // the value written out, or the error's words
  std::size_t byte = 0;
};

struct TooDeep {};

Outcome theirs(std::string_view text, int maxDepth) {
  try {
    const json doc = json::parse(text, [maxDepth](int depth, json::parse_event_t, json&) {
      if (maxDepth >= 0 && depth > maxDepth) throw TooDeep{};
      return true;
    });
    return {true, doc.dump(-1, ' ', false, json::error_handler_t::replace) + "\n" +
                      doc.dump(2, ' ', false, json::error_handler_t::replace)};
  } catch (const json::parse_error& e) {
    return {false, e.what(), e.byte};
  } catch (const json::exception& e) {
    return {false, e.what(), 0};
  } catch (const TooDeep&) {
    return {false, "too deep", 0};
  }
}

Outcome ours(std::string_view text, int maxDepth) {
  const game::JsonResult doc = maxDepth < 0 ? game::parseJson(text)
                                            : game::parseJson(text, static_cast<std::size_t>(maxDepth));
  if (doc) return {true, doc->dump() + "\n" + doc->dump(2)};
  const game::JsonError& e = doc.error();
  switch (e.kind) {
    case game::JsonError::Kind::Syntax:
      return {false, e.what, e.byte};
    case game::JsonError::Kind::NumberTooLarge:
      return {false, e.what, 0};
    case game::JsonError::Kind::TooDeep:
      break;
  }
  return {false, "too deep", 0};
}

void same(const Outcome& a, const Outcome& b) {
  if (a.ok != b.ok || a.text != b.text || a.byte != b.byte) __builtin_trap();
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
