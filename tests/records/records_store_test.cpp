// The rules every records store keeps, whichever storage holds its text: run
// once over the prefs file and once over local storage on a map.
#include "records/records_store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/record_keys.h"
#include "records/local_storage.h"
#include "records/prefs_file.h"
#include "support/collected_warnings.h"
#include "support/map_storage.h"
#include "support/temp_dir.h"

// Counts heap allocations so the per-frame write can prove it makes none.
// Not inlined, so the compiler never pairs operator new with free() itself.
namespace {
// Tests use only the difference between two loads, since everything else in the program that calls
// operator new raises the count too. Atomic because operator new may run on any thread.
std::atomic<long> gAllocations{0};
}
// Replaces the global operator new for the whole test program. The standard array and nothrow
// forms forward to this one by default, so they are counted as well.
[[gnu::noinline]] void* operator new(std::size_t n) {
  ++gAllocations;
  // malloc(0) may return null, which would read here as out of memory, so a request for nothing
  // asks for one byte.
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
// Must stay paired with the malloc above. The compiler may call this or the sized form below, so
// both are replaced.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace game {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using records::kAll;

using testing::CollectedWarnings;

// The prefs file in a folder of the test's own.
class FileBacking {
 public:
  static constexpr const char* kName = "PrefsFile";
  // Each call builds a new PrefsFile on the same path, so two stores opened from one backing meet
  // on one file, as two running games would.
  std::unique_ptr<RecordsStorage> storage() const { return std::make_unique<PrefsFile>(file_); }
  std::string where() const { return file_.string(); }
  void put(const std::string& text) const { dir_.write("prefs.json", text); }
  std::optional<std::string> stored() const {
    // A missing file gives nullopt and an empty one gives "", so a test can tell a copy that was
    // moved away from one that was emptied.
    if (!fs::is_regular_file(file_)) return std::nullopt;
    return testing::readFile(file_);
  }
  // The copies kept aside, by name.
  std::map<std::string, std::string> aside() const {
    // Keys are full paths, the form in which the warnings name a kept copy. The map sorts them, so
    // two results compare equal whatever order the folder is listed in.
    std::map<std::string, std::string> found;
    for (const auto& e : fs::directory_iterator(dir_.path())) {
      const std::string name = e.path().string();
      if (name.find(".bad-") != std::string::npos) found[name] = testing::readFile(e.path());
    }
    return found;
  }
  // Every name a put-aside could pick first in the next minute.
  void takeFirstAsideNames() const {
    // Starts a second early and runs a minute ahead, because the second in which the store will
    // pick its name is not known yet. Only the plain name is taken for each second, which leaves
    // "-1" as the next one free.
    const std::time_t now = std::time(nullptr);
    for (std::time_t t = now - 1; t <= now + 60; ++t) takeAsideName(t, 0);
  }
  // Every name a put-aside could pick in the next seconds: it must give up.
  void takeEveryAsideName() const {
    // Five seconds by 1000 names, so 5000 small files. The store has to meet the bad copy inside
    // that window, so tests call this right before they need it.
    const std::time_t now = std::time(nullptr);
    for (std::time_t t = now - 1; t <= now + 3; ++t) {
      for (int n = 0; n < 1000; ++n) takeAsideName(t, n);
    }
  }
  // A folder where the save's temp file goes refuses every save, even root's.
  static constexpr const char* kSaveFailure = "Is a directory";
  // The temp name carries this process's id, so the folder blocks saves made by this process. The
  // entry inside keeps the folder from being removed as an empty one. Whatever stood there goes
  // first, so false simply lifts the block and repeated calls do no harm.
  void failSaves(bool fail) const {
    const fs::path tmp = file_.string() + ".tmp-" + std::to_string(::getpid());
    fs::remove_all(tmp);
    if (fail) fs::create_directories(tmp / "inside");
  }

 private:
  // Builds the name the way the store does: n = 0 gives "prefs.json.bad-1700000000", n = 3 gives
  // "prefs.json.bad-1700000000-3". The text repeats the name, so no two files hold the same text
  // and an overwritten one shows.
  void takeAsideName(std::time_t t, int n) const {
    const std::string name = "prefs.json.bad-" + std::to_string(t) + (n == 0 ? "" : "-" + std::to_string(n));
    dir_.write(name, "earlier " + name);
  }

  // Must be declared before file_, whose initializer uses it: members are initialized in order of
  // declaration.
  testing::TempDir dir_;
  fs::path file_ = dir_ / "prefs.json";
};

// Local storage on a map whose clock stands still.
class MapBacking {
 public:
  static constexpr const char* kName = "LocalStorage";
  // Built on the one map_ and key each time, so stores opened from the same backing share a stored
  // copy.
  std::unique_ptr<RecordsStorage> storage() { return std::make_unique<LocalStorage>(map_, kKey); }
  std::string where() const { return kKey; }
  void put(const std::string& text) { map_.texts[kKey] = text; }
  std::optional<std::string> stored() const {
    // find and not operator[], which would create an empty entry and make a missing copy look like
    // an empty one.
    auto it = map_.texts.find(kKey);
    if (it == map_.texts.end()) return std::nullopt;
    return it->second;
  }
  std::map<std::string, std::string> aside() const {
    std::map<std::string, std::string> found;
    for (const auto& [key, text] : map_.texts) {
      // The live copy's key has no ".bad-" in it, so it is left out.
      if (key.find(".bad-") != std::string::npos) found[key] = text;
    }
    return found;
  }
  void takeFirstAsideNames() { takeAsideName(0); }
  // With the clock standing still one timestamp is enough, so 1000 names cover what FileBacking
  // needs 5000 for.
  void takeEveryAsideName() {
    for (int n = 0; n < 1000; ++n) takeAsideName(n);
  }
  static constexpr const char* kSaveFailure = "QuotaExceededError";
  void failSaves(bool fail) { map_.writeFails = fail; }

 private:
  static constexpr const char* kKey = "tapsum.prefs";
  void takeAsideName(int n) {
    const std::string name = std::string(kKey) + ".bad-1700000000" + (n == 0 ? "" : "-" + std::to_string(n));
    map_.texts[name] = "earlier " + name;
  }

  testing::MapStorage map_;
};

// GoogleTest builds a new fixture for each test, so no test sees another's stored copy or
// warnings. Stores are locals of the test body and are gone before the backing and the collector
// they were opened with. The base class depends on the template argument, which is why the tests
// reach its members through this->.
template <class Backing>
class RecordsStoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<RecordsStore> open() { return open(backing, warnings); }
  // Lets a test open a second store on the same backing with warnings of its own, or one on a
  // backing outside the fixture.
  static std::unique_ptr<RecordsStore> open(Backing& at, CollectedWarnings& into) {
    return std::make_unique<RecordsStore>(at.storage(), kAll, into);
  }
  Backing backing;
  CollectedWarnings warnings;
};

using Backings = ::testing::Types<FileBacking, MapBacking>;
// GoogleTest calls GetName for each type, so results read "RecordsStoreTest/PrefsFile" instead of
// "RecordsStoreTest/0".
struct BackingName {
  template <class Backing>
  static std::string GetName(int) {
    return Backing::kName;
  }
};
TYPED_TEST_SUITE(RecordsStoreTest, Backings, BackingName);

TYPED_TEST(RecordsStoreTest, RecordsSurviveAReopen) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  {
    // The inner scope destroys this store before the next one opens, so what is read later can
    // only come from the stored copy.
    auto store = this->open();
    EXPECT_FALSE(store->has("skor"));
    store->setInt("MUTED", 1);
    // Both ends of the int32 range must come back exactly. The text below adds quotes and
    // non-ASCII letters, which test the escaping.
    store->setInt("skor", kMax);
    store->setInt("eniyi", kMin);
    store->setText("hangisahne", "Bölüm 3 \"zor\"");
    ASSERT_TRUE(store->saveIfDirty());
    EXPECT_FALSE(store->dirty());
  }
  const std::string text = this->backing.stored().value_or("");
  // The stored form is indented by two spaces and ends with a newline.
  EXPECT_EQ(text.substr(0, 4), "{\n  ");
  EXPECT_EQ(text.back(), '\n');

  auto store = this->open();
  EXPECT_EQ(store->getInt("MUTED", -1), 1);
  EXPECT_EQ(store->getInt("skor", -1), kMax);
  EXPECT_EQ(store->getInt("eniyi", -1), kMin);
  EXPECT_TRUE(store->has("hangisahne"));
  // The record exists but holds text, so an integer read gives the fallback.
  EXPECT_EQ(store->getInt("hangisahne", -1), -1);
  EXPECT_EQ(store->describe("hangisahne"), "Bölüm 3 \"zor\"");
  EXPECT_EQ(Json::parse(text)["hangisahne"], "Bölüm 3 \"zor\"");
  EXPECT_FALSE(store->dirty());
  EXPECT_TRUE(this->warnings.lines.empty());
}

TYPED_TEST(RecordsStoreTest, KeysTheGameDoesNotKnowAreWrittenBackUntouched) {
  const Json original = Json::parse(R"({
    "MUTED": 0,
    "ayarlar": {"dil": "tr", "liste": [1, 2.5, null, {"x": true}], "bos": {}},
    "buyuk": 5000000000,
    "oran": 0.25,
    "ad": "Ece",
    "yedi": 7
  })");
  this->backing.put(original.dump());

  auto store = this->open();
  EXPECT_EQ(store->getInt("yedi", -1), 7);
  // 5000000000 is above the int32 maximum of 2147483647, so the read falls back instead of cutting
  // the number down. has() still finds it.
  EXPECT_EQ(store->getInt("buyuk", -1), -1);
  EXPECT_TRUE(store->has("buyuk"));
  EXPECT_EQ(store->getInt("ad", -1), -1);
  EXPECT_TRUE(store->has("ayarlar"));
  store->setInt("MUTED", 1);
  ASSERT_TRUE(store->saveIfDirty());

  Json expected = original;
  expected["MUTED"] = 1;
  // Compared as parsed values, because put() stored the compact dump while a save writes the
  // indented form.
  EXPECT_EQ(Json::parse(this->backing.stored().value_or("")), expected);
  EXPECT_TRUE(this->warnings.lines.empty());
}

// A copy an earlier build wrote (nlohmann-json's text) reads the same and
// is written back byte for byte, whatever the values in it.
TYPED_TEST(RecordsStoreTest, ACopyWrittenBeforeIsWrittenBackByteForByte) {
  // The numbers are ones a careless rewrite would change: the uint64 maximum, a negative below
  // int32, and 100.0, which must not turn into 100. The string mixes short escapes, a control
  // character and a surrogate pair.
  const Json original = Json::parse(R"({
    "MUTED": 1, "skor": 2147483647, "eniyi": -2147483648, "buyuk": 18446744073709551615, "eksi": -5000000000,
    "oran": 0.1, "kucuk": 1.5e-7, "iri": 1e300, "tam": 100.0, "bos": null, "evet": true,
    "hangisahne": "B\u00f6l\u00fcm \"3\"\n\t\u001f/\ud83d\ude00",
    "ayarlar": {"z": [], "a": {}, "liste": [1, [2, [3]], {"x": false}]}
  })");
  const std::string text = original.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  this->backing.put(text);
  auto store = this->open();
  EXPECT_EQ(store->getInt("skor", 0), 2147483647);
  EXPECT_EQ(store->describe("hangisahne"), "B\xc3\xb6l\xc3\xbcm \"3\"\n\t\x1f/\xf0\x9f\x98\x80");
  // An object is described as compact JSON, unlike the indented form it is stored in.
  EXPECT_EQ(store->describe("ayarlar"), original["ayarlar"].dump());
  EXPECT_EQ(store->describe("oran"), "0.1");
  EXPECT_EQ(store->text(), text);

  store->setInt("skor", 3);
  ASSERT_TRUE(store->saveIfDirty());
  // nlohmann's default object keeps its keys sorted, so this comparison also holds the store to
  // that order.
  Json expected = original;
  expected["skor"] = 3;
  EXPECT_EQ(this->backing.stored(), expected.dump(2, ' ', false, Json::error_handler_t::replace) + "\n");
  EXPECT_TRUE(this->warnings.lines.empty());
}

TYPED_TEST(RecordsStoreTest, OnlyRealChangesMakeTheStoreDirty) {
  auto store = this->open();
  EXPECT_FALSE(store->dirty());
  // A new record equal to the read fallback is still a new record.
  store->setInt("skor", 0);
  EXPECT_TRUE(store->dirty());
  store->setText("hangisahne", "");
  ASSERT_TRUE(store->saveIfDirty());
  EXPECT_FALSE(store->dirty());

  // Writing the values already held must leave the store as it was after the save.
  store->setInt("skor", 0);
  store->setText("hangisahne", "");
  EXPECT_FALSE(store->dirty());

  store->setText("hangisahne", "menu");
  EXPECT_TRUE(store->dirty());
  ASSERT_TRUE(store->saveIfDirty());
  store->setInt("skor", 1);
  EXPECT_TRUE(store->dirty());
}

TYPED_TEST(RecordsStoreTest, CleanStoreLeavesTheStoredCopyAlone) {
  auto store = this->open();
  store->setInt("skor", 40);
  store->setText("hangisahne", "oyun");
  ASSERT_TRUE(store->saveIfDirty());

  // Swapped by hand: a save that rewrote anyway would clobber this.
  this->backing.put(R"({"elle": 1})");
  store->setInt("skor", 40);
  store->setText("hangisahne", "oyun");
  // Nothing to save counts as success, so true here does not mean that anything was written.
  EXPECT_TRUE(store->saveIfDirty());
  EXPECT_EQ(this->backing.stored(), R"({"elle": 1})");
}

TYPED_TEST(RecordsStoreTest, FailedSavesWarnOnceKeepTheRecordsAndTryAgain) {
  auto store = this->open();
  store->setInt("skor", 5);
  store->setText("hangisahne", "oyun");
  this->backing.failSaves(true);

  EXPECT_FALSE(store->saveIfDirty());
  // Neither a plain retry nor one after a further change to "skor" warns again, hence one line
  // after three failures.
  EXPECT_FALSE(store->saveIfDirty());
  store->setInt("skor", 6);
  EXPECT_FALSE(store->saveIfDirty());
  ASSERT_EQ(this->warnings.lines.size(), 1u);
  // rfind with position 0 can match only at the start, so a result of 0 means the warning begins
  // with this text.
  EXPECT_EQ(this->warnings.lines[0].rfind("warning: could not save preferences to " + this->backing.where() + " (", 0),
            0u)
      << this->warnings.lines[0];
  EXPECT_NE(this->warnings.lines[0].find(TypeParam::kSaveFailure), std::string::npos) << this->warnings.lines[0];
  EXPECT_TRUE(store->dirty());
  EXPECT_EQ(store->getInt("skor", -1), 6);
  EXPECT_TRUE(store->has("hangisahne"));

  this->backing.failSaves(false);
  ASSERT_TRUE(store->saveIfDirty());
  EXPECT_FALSE(store->dirty());
  {
    // A collector of its own keeps the fixture's count at one for the check at the end.
    CollectedWarnings quiet;
    auto again = this->open(this->backing, quiet);
    EXPECT_EQ(again->getInt("skor", -1), 6);
    EXPECT_TRUE(again->has("hangisahne"));
  }

  // After a good save, the next failure is news again.
  store->setInt("skor", 7);
  this->backing.failSaves(true);
  EXPECT_FALSE(store->saveIfDirty());
  EXPECT_EQ(this->warnings.lines.size(), 2u);
}

struct CorruptCase {
  const char* name;
  std::string text;
  const char* reason;  // part of the warning that says what was wrong
};

// Built once, because one text is over a mebibyte. TooLarge and TooDeep are well-formed JSON, so
// only the limit is at fault: the first is 1048576 letters plus 10 bytes around them. 1e400 is
// refused because the largest double is about 1.8e308.
const std::vector<CorruptCase>& corruptCases() {
  static const std::vector<CorruptCase> cases = {
      {"Truncated", R"({"skor": 12, "hangisahne": "oy)", "not valid JSON"},
      {"NotJson", "MUTED=1\nskor=4\n", "not valid JSON"},
      {"NumberBeyondADouble", R"({"skor": 1e400})", "not valid JSON"},
      {"BadUtf8", "{\"hangisahne\": \"\xff\xfe\"}", "not valid JSON"},
      {"Array", R"([{"skor": 1}])", "not a JSON object"},
      {"BareNumber", "42", "not a JSON object"},
      {"Empty", "", "is empty"},
      {"TooLarge", R"({"pad":")" + std::string(1u << 20, 'a') + R"("})", "larger than 1 MiB"},
      {"TooDeep", R"({"a":)" + std::string(200, '[') + std::string(200, ']') + "}", "nests deeper"},
  };
  return cases;
}

TYPED_TEST(RecordsStoreTest, UnusableCopyIsKeptAsideAndTheGameStartsFresh) {
  for (const CorruptCase& c : corruptCases()) {
    SCOPED_TRACE(c.name);
    // A new backing for each case, since the checks below count exactly one kept copy and one
    // warning.
    TypeParam backing;
    CollectedWarnings warned;
    backing.put(c.text);

    auto store = this->open(backing, warned);
    ASSERT_EQ(warned.lines.size(), 1u);
    const std::string& warning = warned.lines[0];
    EXPECT_NE(warning.find(backing.where() + " "), std::string::npos) << warning;
    EXPECT_NE(warning.find(c.reason), std::string::npos) << warning;
    EXPECT_FALSE(store->has("skor"));
    EXPECT_EQ(store->getInt("skor", -5), -5);
    EXPECT_FALSE(store->dirty());

    const auto aside = backing.aside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(warning.find("; kept it aside as " + aside.begin()->first + " and started from defaults"),
              std::string::npos)
        << warning;
    // EXPECT_TRUE on a comparison, so that a mismatch does not print a text of over a mebibyte.
    EXPECT_TRUE(aside.begin()->second == c.text);
    // The bad copy was moved, not copied: nothing is left under the live name until the next save.
    EXPECT_FALSE(backing.stored());

    store->setInt("skor", 3);
    ASSERT_TRUE(store->saveIfDirty());
    EXPECT_EQ(Json::parse(backing.stored().value_or("")), Json::parse(R"({"skor": 3})"));
    // The save after a fresh start neither touches the kept copy nor warns again.
    EXPECT_TRUE(backing.aside() == aside);
    EXPECT_EQ(warned.lines.size(), 1u);
  }
}

TYPED_TEST(RecordsStoreTest, EarlierKeptCopiesAreNeverOverwritten) {
  this->backing.takeFirstAsideNames();
  const auto earlier = this->backing.aside();
  this->backing.put("not json");

  auto store = this->open();
  EXPECT_EQ(this->warnings.lines.size(), 1u);
  auto aside = this->backing.aside();
  ASSERT_EQ(aside.size(), earlier.size() + 1);
  for (const auto& [name, text] : earlier) EXPECT_EQ(aside[name], text) << name;
  // Taking out the earlier names leaves just the copy this store put aside.
  for (const auto& [name, text] : earlier) aside.erase(name);
  ASSERT_EQ(aside.size(), 1u);
  // The plain name for that second was taken, so the store moved on to the first numbered one.
  EXPECT_EQ(aside.begin()->first.substr(aside.begin()->first.size() - 2), "-1");
  EXPECT_EQ(aside.begin()->second, "not json");
}

TYPED_TEST(RecordsStoreTest, UnusableCopyThatCannotBeKeptAsideIsNeverSavedOver) {
  this->backing.takeEveryAsideName();
  const auto earlier = this->backing.aside();
  this->backing.put("not json");

  auto store = this->open();
  ASSERT_EQ(this->warnings.lines.size(), 1u);
  EXPECT_NE(this->warnings.lines[0].find("will not save over it"), std::string::npos) << this->warnings.lines[0];
  EXPECT_FALSE(store->has("skor"));

  store->setInt("skor", 1);
  EXPECT_FALSE(store->saveIfDirty());
  EXPECT_FALSE(store->saveIfDirty());
  // One warning from opening and one from the first refused save. The second refusal is silent.
  EXPECT_EQ(this->warnings.lines.size(), 2u);
  EXPECT_TRUE(store->dirty());
  EXPECT_EQ(store->getInt("skor", 0), 1);
  EXPECT_EQ(this->backing.stored(), "not json");
  EXPECT_TRUE(this->backing.aside() == earlier);
}

// Two games on one stored copy, each saving in turn: every save keeps the
// other's records and writes back none it did not change.
TYPED_TEST(RecordsStoreTest, GamesOnOneCopyMergeTheirSavesPerKey) {
  this->backing.put(R"({"skor": 1, "eski_surum": "kept"})");
  CollectedWarnings other;
  auto a = this->open();
  auto b = this->open(this->backing, other);

  // Store a was opened before this save and still holds "skor" as 1. Its own save must therefore
  // read the stored copy again and lay only its "MUTED" change over it. Writing out all it holds
  // would bring back 1 and drop "yeni_anahtar".
  b->setInt("skor", 2);
  b->setText("yeni_anahtar", "B's own");
  ASSERT_TRUE(b->saveIfDirty());
  a->setInt("MUTED", 1);
  ASSERT_TRUE(a->saveIfDirty());
  EXPECT_EQ(Json::parse(this->backing.stored().value_or("")),
            Json({{"MUTED", 1}, {"skor", 2}, {"eski_surum", "kept"}, {"yeni_anahtar", "B's own"}}));
  EXPECT_EQ(a->getInt("skor", -1), 2) << "a save takes what is stored now";

  // Both change the same record: the later save's value is the one kept.
  a->setInt("skor", 5);
  b->setInt("skor", 6);
  // The stored value goes from 2 to 5 and then to 6. Store b's change wins although the value
  // beneath it moved after b last saved.
  ASSERT_TRUE(a->saveIfDirty());
  ASSERT_TRUE(b->saveIfDirty());
  EXPECT_EQ(Json::parse(this->backing.stored().value_or(""))["skor"], 6);
  EXPECT_TRUE(this->warnings.lines.empty());
  EXPECT_TRUE(other.lines.empty());
}

TYPED_TEST(RecordsStoreTest, RefreshTakesAnotherGamesSavesButKeepsItsOwnChanges) {
  CollectedWarnings other;
  auto a = this->open();
  auto b = this->open(this->backing, other);
  // Both change "MUTED" and only b saves, so the refresh meets a stored 0 where a has an unsaved
  // 1.
  a->setInt("MUTED", 1);
  b->setInt("MUTED", 0);
  b->setInt("skor", 5);
  ASSERT_TRUE(b->saveIfDirty());

  a->refresh();
  EXPECT_EQ(a->getInt("skor", -1), 5);
  EXPECT_EQ(a->getInt("MUTED", -1), 1) << "not yet saved, and not lost";
  EXPECT_TRUE(a->dirty());
  ASSERT_TRUE(a->saveIfDirty());
  EXPECT_EQ(Json::parse(this->backing.stored().value_or("")), Json({{"MUTED", 1}, {"skor", 5}}));

  // A copy that cannot be used is the next save's to deal with.
  this->backing.put("not json");
  // Store a keeps what it already has. A refresh neither moves the bad copy nor warns about it.
  a->refresh();
  EXPECT_EQ(a->getInt("skor", -1), 5);
  EXPECT_TRUE(this->backing.aside().empty());
  EXPECT_TRUE(this->warnings.lines.empty());
}

// Another game, or the player, broke the stored copy while this game ran.
TYPED_TEST(RecordsStoreTest, ACopyBrokenSinceIsKeptAsideByTheNextSave) {
  auto store = this->open();
  store->setInt("skor", 3);
  ASSERT_TRUE(store->saveIfDirty());
  this->backing.put("not json");

  store->setInt("MUTED", 1);
  ASSERT_TRUE(store->saveIfDirty());
  const auto aside = this->backing.aside();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(aside.begin()->second, "not json");
  // "skor" was already saved and so is no longer a pending change, but the copy that held it is
  // now unusable. The save has to write all it knows.
  EXPECT_EQ(Json::parse(this->backing.stored().value_or("")), Json({{"MUTED", 1}, {"skor", 3}}))
      << "every record of this game, not only its last change";
  ASSERT_EQ(this->warnings.lines.size(), 1u);
  const std::string& warning = this->warnings.lines[0];
  const std::string tail = "; kept it aside as " + aside.begin()->first + " and saved this game's records in its place";
  // Tests that the warning ends with the tail. The size check comes first because the subtraction
  // would wrap around on a shorter warning.
  EXPECT_TRUE(warning.size() > tail.size() && warning.compare(warning.size() - tail.size(), tail.size(), tail) == 0)
      << warning;
}

TYPED_TEST(RecordsStoreTest, ACopyBrokenSinceThatCannotBeKeptAsideIsNeverSavedOver) {
  auto store = this->open();
  store->setInt("skor", 3);
  ASSERT_TRUE(store->saveIfDirty());
  // Taken only after the first save and just before the copy is broken, so that the taken seconds
  // cover the save below.
  this->backing.takeEveryAsideName();
  const auto earlier = this->backing.aside();
  this->backing.put("not json");

  store->setInt("MUTED", 1);
  EXPECT_FALSE(store->saveIfDirty());
  EXPECT_FALSE(store->saveIfDirty());
  EXPECT_EQ(this->backing.stored(), "not json");
  EXPECT_TRUE(this->backing.aside() == earlier);
  EXPECT_EQ(store->getInt("skor", -1), 3);
  ASSERT_EQ(this->warnings.lines.size(), 2u) << "what became of the copy, and the refused save";
  EXPECT_NE(this->warnings.lines[0].find(", so will not save over it"), std::string::npos) << this->warnings.lines[0];
  EXPECT_NE(this->warnings.lines[1].find("could not save preferences to"), std::string::npos);
}

// One size limit for reading and writing: a save the next launch would
// refuse is not made.
TYPED_TEST(RecordsStoreTest, ASaveLargerThanALaunchReadsIsRefused) {
  // 8 bytes before the padding and 12 after it make the text 10 bytes shorter than the limit, so
  // it still loads. The record added below needs 25 more even in compact form, which takes the
  // save over.
  const std::string compact = R"({"pad":")" + std::string(kMaxPrefsBytes - 30, 'a') + R"(","skor":41})";
  ASSERT_LE(compact.size(), kMaxPrefsBytes);
  this->backing.put(compact);
  auto store = this->open();
  ASSERT_TRUE(store->has("pad"));
  store->setText("hangisahne", "EasyScene");
  EXPECT_FALSE(store->saveIfDirty());
  EXPECT_FALSE(store->saveIfDirty());
  ASSERT_EQ(this->warnings.lines.size(), 1u);
  EXPECT_NE(this->warnings.lines[0].find("more than the 1 MiB a launch reads"), std::string::npos)
      << this->warnings.lines[0];
  // The refused save left the stored copy exactly as it was.
  EXPECT_TRUE(this->backing.stored() == compact);
  EXPECT_TRUE(store->dirty());
}

// What the store itself decides, whatever holds its text.
class RecordsInMemoryTest : public ::testing::Test {
 protected:
  std::unique_ptr<RecordsStore> open() { return std::make_unique<RecordsStore>(backing.storage(), kAll, warnings); }
  MapBacking backing;
  CollectedWarnings warnings;
};

TEST_F(RecordsInMemoryTest, UnchangedPerFrameWritesAllocateNothing) {
  auto store = open();
  const std::string scene(64, 's');  // longer than any small-string buffer
  store->setText("hangisahne", scene);
  store->setInt("skor", 12);
  // A key too long for the small-string buffer catches a temporary key copy.
  const std::string longKey = "en_son_oynanan_bolumun_numarasi";
  const std::string longTextKey = "en_son_oynanan_bolumun_adi_burada";
  store->setInt(longKey, 3);
  store->setText(longTextKey, scene);
  // Saving first puts all four records in place and leaves the store not dirty, so the loop
  // measures repeated writes and not first ones.
  ASSERT_TRUE(store->saveIfDirty());

  // No assertion stands between the two loads, because GoogleTest may allocate in one.
  long before = gAllocations.load();
  for (int frame = 0; frame < 1000; ++frame) {
    store->setText("hangisahne", scene);
    store->setInt("skor", 12);
    store->setInt(longKey, 3);
    store->setText(longTextKey, scene);
  }
  long after = gAllocations.load();
  EXPECT_EQ(after - before, 0);
  EXPECT_FALSE(store->dirty());
}

struct WrongKindCase {
  const char* name;
  const char* key;
  const char* stored;  // JSON text of the value found in the stored copy
};

// Joins the in-memory fixture with a test parameter, so the body below runs once for each
// WrongKindCase.
class WrongKind : public RecordsInMemoryTest, public ::testing::WithParamInterface<WrongKindCase> {};

// Presence is what the tier record means, so any value is a record; an
// integer read falls back until the game writes one.
TEST_P(WrongKind, IsARecordThatReadsAsTheFallbackUntilTheGameWritesIt) {
  const WrongKindCase& c = GetParam();
  // The Float case, for example, stores {"yedi": 7, "skor": 1.5}. "yedi" is there to show that one
  // odd value does not spoil its neighbours.
  backing.put(std::string(R"({"yedi": 7, ")") + c.key + "\": " + c.stored + "}");
  // "hangisahne" is the text record among these cases. The other keys are written as integers.
  const bool integer = std::string_view(c.key) != "hangisahne";

  {
    auto store = open();
    // A value of the wrong kind does not make the copy unusable: no warning, nothing kept aside.
    EXPECT_TRUE(warnings.lines.empty());
    EXPECT_TRUE(backing.aside().empty());
    EXPECT_TRUE(store->has(c.key));
    // Holds for the number 3 under "hangisahne" too, and 2.0 does not pass for 2.
    EXPECT_EQ(store->getInt(c.key, -9), -9);
    EXPECT_EQ(store->getInt("yedi", -1), 7);

    if (integer) {
      store->setInt(c.key, 1);
      EXPECT_EQ(store->getInt(c.key, -9), 1);
    } else {
      store->setText(c.key, "menu");
    }
    EXPECT_TRUE(store->dirty());
    ASSERT_TRUE(store->saveIfDirty());
  }
  Json saved = Json::parse(backing.stored().value_or(""));
  // The game's write replaces the kind as well as the value: "MUTED" stored as the text "1" is
  // saved as the number 1.
  EXPECT_EQ(saved[c.key], integer ? Json(1) : Json("menu"));
  EXPECT_EQ(saved["yedi"], 7);
}

// AboveInt32 and BelowInt32 lie one step outside the range on either side. The names become part
// of the test names, so they must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Records, WrongKind,
    ::testing::Values(WrongKindCase{"TextUnderInt", "MUTED", R"("1")"},
                      WrongKindCase{"IntUnderText", "hangisahne", "3"},
                      WrongKindCase{"ObjectUnderText", "hangisahne", R"({"ad": "menu"})"},
                      WrongKindCase{"Float", "skor", "1.5"}, WrongKindCase{"WholeFloat", "skor", "2.0"},
                      WrongKindCase{"Bool", "skor", "true"}, WrongKindCase{"AboveInt32", "skor", "2147483648"},
                      WrongKindCase{"BelowInt32", "skor", "-2147483649"}, WrongKindCase{"Null", "MUTED", "null"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
