#include "records/records_store.h"

#include <functional>
#include <limits>
#include <unordered_map>
#include <utility>
#include <variant>

#include "json/json_parser.h"

namespace game {

namespace {

using records::RecordKind;

// Saving re-serialises unknown values recursively; a hostile text nested a
// million levels deep would blow the stack there, so it counts as unusable.
constexpr int kMaxDepth = 100;

// Ints the game reads live unboxed so the per-frame path never touches json;
// everything else we don't understand is kept verbatim for the next save.
using Value = std::variant<std::int32_t, std::string, JsonValue>;

// Transparent, so lookups by string_view build no std::string on the way.
struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
template <typename T>
using KeyMap = std::unordered_map<std::string, T, KeyHash, std::equal_to<>>;

Value toValue(JsonValue&& j) {
  if (j.isInteger()) {
    if (j.isUnsigned()) {
      auto u = j.asUint64();
      if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
        return static_cast<std::int32_t>(u);
      }
    } else {
      auto i = j.asInt64();
      if (i >= std::numeric_limits<std::int32_t>::min() && i <= std::numeric_limits<std::int32_t>::max()) {
        return static_cast<std::int32_t>(i);
      }
    }
    return std::move(j);
  }
  if (j.isString()) return std::move(j.asString());
  return std::move(j);
}

JsonValue toJson(const Value& v) {
  return std::visit([](const auto& x) { return JsonValue(x); }, v);
}

// What was stored: every record, by key.
using StoredValues = KeyMap<Value>;

// Takes the records from a stored text. The failure says what is wrong with
// it, as in "is not valid JSON (parse error at byte 7)".
Result<StoredValues> parse(std::string_view text) {
  if (text.empty()) return fail("is empty");
  if (text.size() > kMaxPrefsBytes) return fail("is larger than 1 MiB");
  JsonResult doc = parseJson(text, kMaxDepth);
  if (!doc) {
    const JsonError& e = doc.error();
    switch (e.kind) {
      case JsonError::Kind::Syntax:
        return fail("is not valid JSON (parse error at byte " + std::to_string(e.byte) + ")");
      case JsonError::Kind::TooDeep:
        return fail("nests deeper than " + std::to_string(kMaxDepth) + " levels");
      case JsonError::Kind::NumberTooLarge:
        break;
    }
    return fail("is not valid JSON (" + e.what + ")");
  }
  if (!doc->isObject()) return fail(std::string("is not a JSON object (it holds ") + doc->typeName() + ")");
  StoredValues values;
  for (JsonMember& m : doc.value().members()) values.insert_or_assign(m.key, toValue(std::move(m.value)));
  return values;
}

// The records of a stored copy, or what makes it unusable.
Result<StoredValues> recordsOf(const Stored& copy) {
  switch (copy.kind) {
    case Stored::Kind::Nothing:
      return StoredValues();
    case Stored::Kind::Text:
      return parse(copy.text);
    case Stored::Kind::Unusable:
      break;
  }
  return fail(copy.why);
}

}  // namespace

// The records in memory and their JSON text.
struct RecordsStore::Records {
  struct Record {
    Value value;
    // Written by this game since the stored copy was last read or written:
    // what a save puts over another game's copy.
    bool changed = false;
  };

  KeyMap<RecordKind> known;
  KeyMap<Record> values;

  // The record written last. Records are never erased, so its node stays
  // put; the per-frame rewrite of one record then skips hashing the key.
  const std::string* recentKey = nullptr;
  Record* recentRecord = nullptr;

  const RecordKind* kindOf(std::string_view key) const {
    auto it = known.find(key);
    return it == known.end() ? nullptr : &it->second;
  }

  const Value* find(std::string_view key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second.value;
  }

  Record* findForWrite(std::string_view key) {
    if (recentKey != nullptr && *recentKey == key) return recentRecord;
    auto it = values.find(key);
    if (it == values.end()) return nullptr;
    recentKey = &it->first;
    recentRecord = &it->second;
    return recentRecord;
  }

  // Takes the stored records, but for those this game changed since: the
  // stored copy may hold another game's saves.
  void take(StoredValues&& stored) {
    for (auto& [key, value] : stored) {
      auto it = values.find(key);
      if (it == values.end()) {
        values.emplace(key, Record{std::move(value)});
      } else if (!it->second.changed) {
        it->second.value = std::move(value);
      }
    }
  }

  void saved() {
    for (auto& [key, record] : values) record.changed = false;
  }

  std::string serialise() const {
    // JSON objects keep keys sorted, so the text stays diff-friendly.
    JsonObject members;
    members.reserve(values.size());
    for (const auto& [key, record] : values) members.push_back({key, toJson(record.value)});
    // Bad UTF-8 in a text the game wrote is written as U+FFFD.
    std::string text = JsonValue(std::move(members)).dump(2);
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

namespace {

// Lets go of the storage's lock however a save ends.
class Locked {
 public:
  explicit Locked(RecordsStorage& storage) : storage_(storage), held_(storage.lock()) {}
  ~Locked() {
    if (held_) storage_.unlock();
  }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
  const Result<void>& held() const { return held_; }

 private:
  RecordsStorage& storage_;
  Result<void> held_;
};

}  // namespace

void RecordsStore::load() {
  Result<Stored> found = storage_->read();
  if (found) {
    if (Result<StoredValues> stored = recordsOf(*found)) return records_->take(std::move(*stored));
    // Another game may be saving over it this moment: look again in turn
    // before putting anything aside (without the lock, when there is none).
    Locked locked(*storage_);
    if (locked.held()) found = storage_->read();
    if (found) return (void)take(*found, Moment::Launch);
  }
  // It may well be whole: leave it be, and write nothing this run.
  blocked_ = "the copy there could not be read";
  warnings_.warn("warning: " + storage_->title() + " " + found.error() + "; started from defaults and will not save");
}

Result<void> RecordsStore::take(const Stored& found, Moment when) {
  Result<StoredValues> stored = recordsOf(found);
  if (stored) {
    records_->take(std::move(*stored));
    return {};
  }
  PutAside outcome = storage_->putAside(found);
  const bool launch = when == Moment::Launch;
  std::string then;
  if (outcome.blocked) {
    blocked_ = std::move(outcome.blocked);
    then = launch ? ", so started from defaults and will not save over it" : ", so will not save over it";
  } else {
    then = launch ? " and started from defaults" : " and saved this game's records in its place";
  }
  warnings_.warn("warning: " + storage_->title() + " " + stored.error() + "; " + outcome.outcome + then);
  if (blocked_) return fail(*blocked_);
  return {};
}

std::int32_t RecordsStore::getInt(std::string_view key, std::int32_t fallback) const {
  const Value* value = records_->find(key);
  if (value == nullptr) return fallback;
  const auto* i = std::get_if<std::int32_t>(value);
  if (i == nullptr) return fallback;
  const RecordKind* kind = records_->kindOf(key);
  if (kind != nullptr && *kind != RecordKind::Integer) return fallback;
  return *i;
}

bool RecordsStore::has(std::string_view key) const { return records_->find(key) != nullptr; }

void RecordsStore::setInt(std::string_view key, std::int32_t value) {
  Records::Record* record = records_->findForWrite(key);
  if (record == nullptr) {
    records_->values.emplace(std::string(key), Records::Record{value, true});
  } else if (auto* old = std::get_if<std::int32_t>(&record->value); old != nullptr && *old == value) {
    return;
  } else {
    record->value = value;
    record->changed = true;
  }
  dirty_ = true;
}

// Runs every frame with the current scene name, so the unchanged case must
// stay a lookup and a compare: no strings built, nothing allocated.
void RecordsStore::setText(std::string_view key, std::string_view value) {
  Records::Record* record = records_->findForWrite(key);
  if (record == nullptr) {
    records_->values.emplace(std::string(key), Records::Record{std::string(value), true});
  } else if (auto* old = std::get_if<std::string>(&record->value)) {
    if (*old == value) return;
    old->assign(value);
    record->changed = true;
  } else {
    record->value = std::string(value);
    record->changed = true;
  }
  dirty_ = true;
}

Result<void> RecordsStore::save() {
  if (blocked_) return fail(*blocked_);
  Locked locked(*storage_);
  if (!locked.held()) return locked.held();
  // Another game on the same copy may have saved since: keep its records.
  Result<Stored> found = storage_->read();
  if (!found) return fail("the copy there now " + found.error());
  if (Result<void> taken = take(*found, Moment::Save); !taken) return taken;
  std::string text = records_->serialise();
  if (text.size() > kMaxPrefsBytes) {
    return fail("they would take " + std::to_string(text.size()) + " bytes, more than the 1 MiB a launch reads");
  }
  if (Result<void> written = storage_->write(text); !written) return written;
  records_->saved();
  return {};
}

bool RecordsStore::saveIfDirty() {
  if (!dirty_) return true;
  Result<void> saved = save();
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

void RecordsStore::refresh() {
  if (blocked_) return;
  Result<Stored> found = storage_->read();
  if (!found) return;
  // What cannot be used now is the next save's to deal with.
  if (Result<StoredValues> stored = recordsOf(*found)) records_->take(std::move(*stored));
}

std::optional<std::string> RecordsStore::describe(std::string_view key) const {
  const Value* value = records_->find(key);
  if (value == nullptr) return std::nullopt;
  if (const auto* i = std::get_if<std::int32_t>(value)) return std::to_string(*i);
  if (const auto* s = std::get_if<std::string>(value)) return *s;
  return std::get<JsonValue>(*value).dump();
}

std::string RecordsStore::text() const { return records_->serialise(); }

}  // namespace game
