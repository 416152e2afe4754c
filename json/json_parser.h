#pragma once
// Reads a JSON text (RFC 8259, nothing more: no comments, no trailing
// commas) into a JsonValue, or says where and why it is not one, in the
// words the game's messages have always quoted.
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "json/json_value.h"

namespace game {

struct JsonError {
  enum class Kind {
    Syntax,          // not JSON
    NumberTooLarge,  // a number beyond a double, such as 1e400
    TooDeep,         // nested deeper than the caller allows
  };
  Kind kind = Kind::Syntax;
  // Characters read when the fault was found: the place of the character
  // at fault counted from 1, or one past the end when the text stopped short.
  std::size_t byte = 0;
  // For Syntax: "[json.exception.parse_error.101] parse error at line 1,
  // column 4: syntax error while parsing value - unexpected ']'; expected
  // '[', '{', or a literal". For NumberTooLarge: "[json.exception.
  // out_of_range.406] number overflow parsing '1e400'". Empty for TooDeep.
  std::string what;
};

// The value, or the first fault in the text.
class [[nodiscard]] JsonResult {
 public:
  JsonResult(JsonValue value) : value_(std::move(value)) {}  // NOLINT(google-explicit-constructor)
  JsonResult(JsonError error) : error_(std::move(error)) {}  // NOLINT(google-explicit-constructor)

  bool ok() const { return !error_; }
  explicit operator bool() const { return ok(); }
  // Null when !ok().
  JsonValue& value() & { return value_; }
  const JsonValue& value() const& { return value_; }
  JsonValue&& value() && { return std::move(value_); }
  JsonValue& operator*() & { return value_; }
  const JsonValue& operator*() const& { return value_; }
  const JsonValue* operator->() const { return &value_; }
  // Only when !ok().
  const JsonError& error() const { return *error_; }

 private:
  JsonValue value_;
  std::optional<JsonError> error_;
};

// A NUL byte outside a text ends the document, as the game's files have
// always been read; callers that must refuse one look for it first.
// `maxDepth` counts the lists and objects around a value or a key: a
// document deeper than it fails as TooDeep where the parse reaches that.
JsonResult parseJson(std::string_view text, std::size_t maxDepth = std::numeric_limits<std::size_t>::max());

}  // namespace game
