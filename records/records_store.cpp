#include "records/records_store.h"

#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <utility>
#include <variant>

namespace game {

namespace {

using Json = nlohmann::json;
using records::RecordKind;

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

// The records in memory and their JSON text.
struct RecordsStore::Records {
  KeyMap<RecordKind> known;
  KeyMap<Value> values;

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
    auto it = values.find(key);
    if (it == values.end()) return nullptr;
    recentKey = &it->first;
    recentValue = &it->second;
    return recentValue;
  }

  // Takes the records from a stored text. When the text cannot be used the
  // records stay as they were and the failure says what is wrong, as in "is
  // not valid JSON (parse error at byte 7)".
  Result<void> parse(std::string_view text) {
    if (text.empty()) return fail("is empty");
    Json doc;
    try {
      doc = Json::parse(text, [](int depth, Json::parse_event_t, Json&) {
        if (depth > kMaxDepth) throw DepthExceeded{};
        return true;
      });
    } catch (const Json::parse_error& e) {
      return fail("is not valid JSON (parse error at byte " + std::to_string(e.byte) + ")");
    } catch (const DepthExceeded&) {
      return fail("nests deeper than " + std::to_string(kMaxDepth) + " levels");
    } catch (const Json::exception& e) {
      return fail(std::string("is not valid JSON (") + e.what() + ")");
    }
    if (!doc.is_object()) return fail(std::string("is not a JSON object (it holds ") + doc.type_name() + ")");
    for (auto& [key, value] : doc.items()) values.insert_or_assign(key, toValue(std::move(value)));
    return {};
  }

  std::string serialise() const {
    // json objects keep keys sorted, so the text stays diff-friendly.
    Json doc = Json::object();
    for (const auto& [key, value] : values) doc[key] = toJson(value);
    // Replace rather than throw on bad UTF-8 in a text the game wrote.
    std::string text = doc.dump(2, ' ', false, Json::error_handler_t::replace);
    text += '\n';
    return text;
  }
};

RecordsStore::RecordsStore(std::unique_ptr<RecordsStorage> storage, std::span<const records::RecordKey> keys,
                           Warnings& warnings)
    : storage_(std::move(storage)), records_(std::make_unique<Records>()), warnings_(warnings) {
  for (const records::RecordKey& k : keys) records_->known.emplace(std::string(k.name), k.kind);
  load();
}

RecordsStore::~RecordsStore() = default;

void RecordsStore::load() {
  Result<std::optional<std::string>> stored = storage_->read();
  if (!stored) return putAside(stored.error(), std::nullopt);
  if (!stored->has_value()) return;
  const std::string& text = **stored;
  if (text.size() > kMaxPrefsBytes) return putAside("is larger than 1 MiB", text);
  if (Result<void> parsed = records_->parse(text); !parsed) putAside(parsed.error(), text);
}

void RecordsStore::putAside(std::string_view why, std::optional<std::string_view> text) {
  PutAside outcome = storage_->putAside(why, text);
  if (outcome.blocked) blocked_ = std::move(outcome.blocked);
  warnings_.warn(outcome.warning);
}

std::int32_t RecordsStore::getInt(std::string_view key, std::int32_t fallback) const {
  auto it = records_->values.find(key);
  if (it == records_->values.end()) return fallback;
  const auto* i = std::get_if<std::int32_t>(&it->second);
  if (i == nullptr) return fallback;
  const RecordKind* kind = records_->kindOf(key);
  if (kind != nullptr && *kind != RecordKind::Integer) return fallback;
  return *i;
}

bool RecordsStore::has(std::string_view key) const {
  auto it = records_->values.find(key);
  if (it == records_->values.end()) return false;
  const RecordKind* kind = records_->kindOf(key);
  if (kind == nullptr) return true;
  if (*kind == RecordKind::Integer) return std::holds_alternative<std::int32_t>(it->second);
  return std::holds_alternative<std::string>(it->second);
}

void RecordsStore::setInt(std::string_view key, std::int32_t value) {
  Value* record = records_->findForWrite(key);
  if (record == nullptr) {
    records_->values.emplace(std::string(key), value);
  } else if (auto* old = std::get_if<std::int32_t>(record)) {
    if (*old == value) return;
    *old = value;
  } else {
    *record = value;
  }
  dirty_ = true;
}

// Runs every frame with the current scene name, so the unchanged case must
// stay a lookup and a compare: no strings built, nothing allocated.
void RecordsStore::setText(std::string_view key, std::string_view value) {
  Value* record = records_->findForWrite(key);
  if (record == nullptr) {
    records_->values.emplace(std::string(key), std::string(value));
  } else if (auto* old = std::get_if<std::string>(record)) {
    if (*old == value) return;
    old->assign(value);
  } else {
    *record = std::string(value);
  }
  dirty_ = true;
}

bool RecordsStore::saveIfDirty() {
  if (!dirty_) return true;
  Result<void> saved = blocked_ ? Result<void>(fail(*blocked_)) : storage_->write(records_->serialise());
  if (!saved) {
    if (!failing_) {
      warnings_.warn("warning: could not save preferences to " + storage_->where() + " (" + saved.error() +
                     "); keeping them in memory and trying again later");
    }
    failing_ = true;
    return false;
  }
  failing_ = false;
  dirty_ = false;
  return true;
}

std::optional<std::string> RecordsStore::describe(std::string_view key) const {
  auto it = records_->values.find(key);
  if (it == records_->values.end()) return std::nullopt;
  if (const auto* i = std::get_if<std::int32_t>(&it->second)) return std::to_string(*i);
  if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
  return std::get<Json>(it->second).dump();
}

std::string RecordsStore::text() const { return records_->serialise(); }

}  // namespace game
