#pragma once
// A JSON value as the game reads and writes it: null, true or false, a
// number (an integer stays one, signed or not, as it was written), a text,
// a list, or an object whose keys are kept sorted and unique, so the texts
// it writes do not depend on the order anything was set in.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class JsonValue;
struct JsonMember;
using JsonArray = std::vector<JsonValue>;
// Sorted by key, each key once.
using JsonObject = std::vector<JsonMember>;

class JsonValue {
 public:
  enum class Type : std::uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

  JsonValue() noexcept = default;
  JsonValue(std::nullptr_t) noexcept {}                            // NOLINT(google-explicit-constructor)
  JsonValue(bool b) noexcept : type_(Type::Boolean) { v_.b = b; }  // NOLINT(google-explicit-constructor)
  // Every integer type, so none is taken for a bool or a double.
  JsonValue(int i) noexcept : JsonValue(static_cast<long long>(i)) {}                     // NOLINT
  JsonValue(long i) noexcept : JsonValue(static_cast<long long>(i)) {}                    // NOLINT
  JsonValue(long long i) noexcept : type_(Type::Integer) { v_.i = i; }                    // NOLINT
  JsonValue(unsigned u) noexcept : JsonValue(static_cast<unsigned long long>(u)) {}       // NOLINT
  JsonValue(unsigned long u) noexcept : JsonValue(static_cast<unsigned long long>(u)) {}  // NOLINT
  JsonValue(unsigned long long u) noexcept : type_(Type::Unsigned) { v_.u = u; }          // NOLINT
  JsonValue(double d) noexcept : type_(Type::Float) { v_.d = d; }                         // NOLINT
  JsonValue(float f) noexcept : JsonValue(static_cast<double>(f)) {}                      // NOLINT
  JsonValue(std::string s);                                                               // NOLINT
  JsonValue(std::string_view s) : JsonValue(std::string(s)) {}                            // NOLINT
  JsonValue(const char* s) : JsonValue(std::string(s)) {}                                 // NOLINT
  JsonValue(JsonArray items);                                                             // NOLINT
  // Sorted by key; of a key given twice the last one is kept.
  JsonValue(JsonObject members);  // NOLINT

  static JsonValue object();

  // Copying and writing recurse, so they are for values nested no deeper
  // than the game's own or a parse with a depth limit gives; freeing does not.
  JsonValue(const JsonValue& other);
  JsonValue(JsonValue&& other) noexcept : type_(other.type_), v_(other.v_) { other.type_ = Type::Null; }
  JsonValue& operator=(const JsonValue& other);
  JsonValue& operator=(JsonValue&& other) noexcept;
  ~JsonValue() { release(); }

  Type type() const { return type_; }
  bool isNull() const { return type_ == Type::Null; }
  bool isBool() const { return type_ == Type::Boolean; }
  bool isNumber() const { return type_ == Type::Integer || type_ == Type::Unsigned || type_ == Type::Float; }
  // Written without a fraction or exponent; non-negative ones are Unsigned.
  bool isInteger() const { return type_ == Type::Integer || type_ == Type::Unsigned; }
  bool isUnsigned() const { return type_ == Type::Unsigned; }
  bool isFloat() const { return type_ == Type::Float; }
  bool isString() const { return type_ == Type::String; }
  bool isArray() const { return type_ == Type::Array; }
  bool isObject() const { return type_ == Type::Object; }
  // "null", "boolean", "number", "string", "array" or "object".
  const char* typeName() const;

  // Each only for its own type; a number reads as any number type.
  bool asBool() const { return v_.b; }
  double asDouble() const;
  std::int64_t asInt64() const;
  std::uint64_t asUint64() const;
  const std::string& asString() const { return *v_.s; }
  std::string& asString() { return *v_.s; }
  const JsonArray& items() const { return *v_.a; }
  const JsonObject& members() const { return *v_.o; }
  // For taking the values out; the keys must stay as they are.
  JsonObject& members() { return *v_.o; }

  // Items of a list, members of an object, 0 for anything else.
  std::size_t size() const;
  const JsonValue& operator[](std::size_t i) const { return (*v_.a)[i]; }
  // The member named `key`, or null; only on an object.
  const JsonValue* find(std::string_view key) const;
  // Adds or replaces the member `key`; only on an object.
  JsonValue& set(std::string_view key, JsonValue value);

  // The text of this value: compact when indent < 0, else one member or item
  // a line, `indent` spaces deeper at each level. Texts that are not valid
  // UTF-8 are written with U+FFFD in place of each bad sequence; integers as
  // written, other numbers as the shortest text that reads back the same.
  std::string dump(int indent = -1) const;

 private:
  void release() noexcept;

  union Data {
    bool b;
    std::int64_t i;
    std::uint64_t u;
    double d;
    std::string* s;
    JsonArray* a;
    JsonObject* o;
  };

  Type type_ = Type::Null;
  Data v_{};
};

struct JsonMember {
  std::string key;
  JsonValue value;
};

inline JsonValue JsonValue::object() { return JsonValue(JsonObject()); }

}  // namespace game
