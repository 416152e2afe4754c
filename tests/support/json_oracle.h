#pragma once
// The game's JSON reader and writer beside nlohmann-json, which the game
// read and wrote its files with before: a text read by both, as the same
// written value (compact, then indented) or the same refusal at the same
// place. The JSON tests and the fuzz target compare through these.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <string_view>

#include "json/json_parser.h"

namespace game::json_oracle {

struct Outcome {
  bool ok = false;
  std::string text;  // compact and indented text, or the error's words
  std::size_t byte = 0;
  bool operator==(const Outcome&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  return out << (o.ok ? "ok " : "error at byte ") << o.byte << ": " << o.text;
}

// maxDepth < 0: no limit.
inline Outcome theirs(std::string_view text, int maxDepth = -1) {
  using nlohmann::json;
  struct TooDeep {};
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

inline Outcome ours(std::string_view text, int maxDepth = -1) {
  const JsonResult doc = maxDepth < 0 ? parseJson(text) : parseJson(text, static_cast<std::size_t>(maxDepth));
  if (doc) return {true, doc->dump() + "\n" + doc->dump(2)};
  const JsonError& e = doc.error();
  switch (e.kind) {
    case JsonError::Kind::Syntax:
      return {false, e.what, e.byte};
    case JsonError::Kind::NumberTooLarge:
      return {false, e.what, 0};
    case JsonError::Kind::TooDeep:
      break;
  }
  return {false, "too deep", 0};
}

}  // namespace game::json_oracle
