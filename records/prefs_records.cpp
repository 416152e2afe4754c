#include "records/prefs_records.h"

#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <utility>
#include <variant>

namespace game {

namespace {

using Json = nlohmann::json;

// Saving re-serialises unknown values recursively; a hostile text nested a
// million levels deep would blow the stack there, so it counts as unusable.
constexpr int kMaxDepth = 100;

// Ints the game reads live unboxed so the per-frame path never touches json;
// everything else we don't understand is kept verbatim for the next save.
using Value = std::variant<std::int32_t, std::string, Json>;

struct DepthExceeded {};

// Transparent, so lookups by string_view build no std::string on the way.
struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
template <typename T>
using KeyMap = std::unordered_map<std::string, T, KeyHash, std::equal_to<>>;

Value toValue(Json&& j) {
  if (j.is_number_integer()) {
    if (j.is_number_unsigned()) {
      auto u = j.get<std::uint64_t>();
      if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
        return static_cast<std::int32_t>(u);
      }
    } else {
      auto i = j.get<std::int64_t>();
      if (i >= std::numeric_limits<std::int32_t>::min() && i <= std::numeric_limits<std::int32_t>::max()) {
        return static_cast<std::int32_t>(i);
      }
    }
    return std::move(j);
  }
  if (j.is_string()) return std::move(j.get_ref<std::string&>());
  return std::move(j);
}

Json toJson(const Value& v) {
  return std::visit([](const auto& x) { return Json(x); }, v);
}

}  // namespace

struct PrefsRecords::Impl {
  KeyMap<RecordKind> known;
  KeyMap<Value> records;

  // The record written last. Records are never erased, so its node stays
  // put; the per-frame rewrite of one record then skips hashing the key.
  const std::string* recentKey = nullptr;
  Value* recentValue = nullptr;

  const RecordKind* kindOf(std::string_view key) const {
    auto it = known.find(key);
    return it == known.end() ? nullptr : &it->second;
  }

  Value* findForWrite(std::string_view key) {
    if (recentKey != nullptr && *recentKey == key) return recentValue;
    auto it = records.find(key);
    if (it == records.end()) return nullptr;
    recentKey = &it->first;
    recentValue = &it->second;
    return recentValue;
  }
};

PrefsRecords::PrefsRecords(std::span<const KnownKey> known) : impl_(new Impl) {
  for (const KnownKey& k : known) impl_->known.emplace(std::string(k.key), k.kind);
}

PrefsRecords::~PrefsRecords() { delete impl_; }

std::optional<std::string> PrefsRecords::parse(std::string_view text) {
  if (text.empty()) return "is empty";
  Json doc;
  try {
    doc = Json::parse(text, [](int depth, Json::parse_event_t, Json&) {
      if (depth > kMaxDepth) throw DepthExceeded{};
      return true;
    });
  } catch (const Json::parse_error& e) {
    return "is not valid JSON (parse error at byte " + std::to_string(e.byte) + ")";
  } catch (const DepthExceeded&) {
    return "nests deeper than " + std::to_string(kMaxDepth) + " levels";
  } catch (const Json::exception& e) {
    return std::string("is not valid JSON (") + e.what() + ")";
  }
  if (!doc.is_object()) return std::string("is not a JSON object (it holds ") + doc.type_name() + ")";
  for (auto& [key, value] : doc.items()) impl_->records.insert_or_assign(key, toValue(std::move(value)));
  return std::nullopt;
}

std::string PrefsRecords::serialise() const {
  // json objects keep keys sorted, so the text stays diff-friendly.
  Json doc = Json::object();
  for (const auto& [key, value] : impl_->records) doc[key] = toJson(value);
  // Replace rather than throw on bad UTF-8 in a text the game wrote.
  std::string text = doc.dump(2, ' ', false, Json::error_handler_t::replace);
  text += '\n';
  return text;
}

std::int32_t PrefsRecords::getInt(std::string_view key, std::int32_t fallback) const {
  auto it = impl_->records.find(key);
  if (it == impl_->records.end()) return fallback;
  const auto* i = std::get_if<std::int32_t>(&it->second);
  if (i == nullptr) return fallback;
  const RecordKind* kind = impl_->kindOf(key);
  if (kind != nullptr && *kind != RecordKind::Integer) return fallback;
  return *i;
}

bool PrefsRecords::has(std::string_view key) const {
  auto it = impl_->records.find(key);
  if (it == impl_->records.end()) return false;
  const RecordKind* kind = impl_->kindOf(key);
  if (kind == nullptr) return true;
  if (*kind == RecordKind::Integer) return std::holds_alternative<std::int32_t>(it->second);
  return std::holds_alternative<std::string>(it->second);
}

bool PrefsRecords::setInt(std::string_view key, std::int32_t value) {
  Value* record = impl_->findForWrite(key);
  if (record == nullptr) {
    impl_->records.emplace(std::string(key), value);
    return true;
  }
  const auto* old = std::get_if<std::int32_t>(record);
  if (old != nullptr && *old == value) return false;
  *record = value;
  return true;
}

// Runs every frame with the current scene name, so the unchanged case must
// stay a lookup and a compare: no strings built, nothing allocated.
bool PrefsRecords::setText(std::string_view key, std::string_view value) {
  Value* record = impl_->findForWrite(key);
  if (record == nullptr) {
    impl_->records.emplace(std::string(key), std::string(value));
  } else if (auto* old = std::get_if<std::string>(record)) {
    if (*old == value) return false;
    old->assign(value);
  } else {
    *record = std::string(value);
  }
  return true;
}

std::optional<std::string> PrefsRecords::describe(std::string_view key) const {
  auto it = impl_->records.find(key);
  if (it == impl_->records.end()) return std::nullopt;
  if (const auto* i = std::get_if<std::int32_t>(&it->second)) return std::to_string(*i);
  if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
  return std::get<Json>(it->second).dump();
}

}  // namespace game
