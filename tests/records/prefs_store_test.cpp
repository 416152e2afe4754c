/*
 * Exercises a record store kept in a JSON file, using real files in a fresh temp folder per test.
 * Most tests write or open a file, change records, save, and then read the disk directly or
 * through a second store to see what a relaunch would find. Warnings arrive through a callback and
 * pile up in the fixture, so tests can check that a problem is reported once rather than at each
 * attempt. The global allocation functions are replaced for the whole test program, which lets one
 * test count allocations. The last cases check how the data folder follows from the environment.
 */
#include "records/prefs_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <new>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// Counts heap allocations so the per-frame write can prove it makes none.
// Not inlined, so the compiler never pairs operator new with free() itself.
namespace {
// Atomic, because the replaced operator new serves whichever thread allocates.
std::atomic<long> gAllocations{0};
}
// This replaces the global operator for the entire program, and the library's default array form
// ends up here too. Zero bytes are asked for as one, since malloc(0) may return null while
// operator new must not.
[[gnu::noinline]] void* operator new(std::size_t n) {
  ++gAllocations;
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
// Has to match the malloc above; the default delete is not bound to use free.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
// The sized form, which the compiler may choose when it knows the object's size. free does not
// need the size.
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace game {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Gives these keys a fixed kind, so a stored value of another kind counts as absent. Keys outside
// this list, such as eniyi or yedi in the tests, can still be stored and read.
constexpr KnownKey kKnown[] = {
    {"MUTED", RecordKind::Integer},
    {"hangisahne", RecordKind::Text},
    {"skor", RecordKind::Integer},
};

// A file that cannot be opened comes back as an empty text, so tests that care about a missing
// file ask fs::exists instead.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces what was there; the stream's destructor flushes and closes the file before the caller
// goes on.
void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Holds the folder, the prefs path and the warnings for one test. Stores opened through it report
// into its list and so must not outlive it.
class PrefsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Counter, pid and random number together keep folders apart between tests, between parallel
    // processes and from leftovers of an earlier run.
    static int counter = 0;
    dir = fs::temp_directory_path() / ("tapsum-prefs-" + std::to_string(::getpid()) + "-" +
                                       std::to_string(++counter) + "-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    file = dir / "prefs.json";
  }
  void TearDown() override {
    std::error_code ec;
    // Write permission returns first, or the folder's contents could not be removed. Errors land
    // in ec, so cleanup does not throw.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
  }

  std::unique_ptr<PrefsFileStore> open() { return open(file); }
  // Calling this again on the same path stands for a relaunch. The callback copies each message,
  // because a string_view need not stay valid after the call.
  std::unique_ptr<PrefsFileStore> open(const fs::path& at) {
    return std::make_unique<PrefsFileStore>(at, kKnown,
                                            [this](std::string_view m) { warnings.emplace_back(m); });
  }

  // Every file in the folder whose name contains `part`, e.g. ".bad-".
  std::vector<fs::path> filesNamed(const std::string& part) const {
    std::vector<fs::path> found;
    // Looks into subfolders too, as one of the save blockers places the prefs file a level deeper.
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
      if (e.path().filename().string().find(part) != std::string::npos) found.push_back(e.path());
    }
    return found;
  }

  fs::path dir;
  fs::path file;
  std::vector<std::string> warnings;
};

TEST_F(PrefsStoreTest, RecordsSurviveARelaunch) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  {
    // The inner scope destroys this store before the next one opens, so the values checked later
    // can only have come from the file.
    auto store = open();
    EXPECT_FALSE(store->has("skor"));
    store->setInt("MUTED", 1);
    store->setInt("skor", kMax);
    // Not among the known keys, yet it must survive the trip just as well, here with the lowest
    // int32.
    store->setInt("eniyi", kMin);
    // Letters beyond ASCII and embedded quotes show that the text is escaped and restored
    // correctly.
    store->setText("hangisahne", "Bölüm 3 \"zor\"");
    ASSERT_TRUE(store->saveIfDirty());
    EXPECT_FALSE(store->dirty());
  }
  std::string text = readFile(file);
  // The file is indented by two spaces and ends in a newline, so a person can read and edit it.
  EXPECT_EQ(text.substr(0, 4), "{\n  ");
  EXPECT_EQ(text.back(), '\n');

  auto store = open();
  EXPECT_EQ(store->getInt("MUTED", -1), 1);
  EXPECT_EQ(store->getInt("skor", -1), kMax);
  EXPECT_EQ(store->getInt("eniyi", -1), kMin);
  EXPECT_TRUE(store->has("hangisahne"));
  // The record is present but holds text, so an integer read gives the fallback rather than 0 or
  // an error.
  EXPECT_EQ(store->getInt("hangisahne", -1), -1);
  EXPECT_EQ(Json::parse(text)["hangisahne"], "Bölüm 3 \"zor\"");
  // Loading records is not a change, so a fresh store has nothing to save.
  EXPECT_FALSE(store->dirty());
  EXPECT_TRUE(warnings.empty());
}

TEST_F(PrefsStoreTest, KeysTheGameDoesNotKnowAreWrittenBackUntouched) {
  const Json original = Json::parse(R"({
    "MUTED": 0,
    "ayarlar": {"dil": "tr", "liste": [1, 2.5, null, {"x": true}], "bos": {}},
    "buyuk": 5000000000,
    "oran": 0.25,
    "ad": "Ece",
    "yedi": 7
  })");
  writeFile(file, original.dump());

  auto store = open();
  EXPECT_EQ(store->getInt("yedi", -1), 7);
  // 5000000000 does not fit in an int32 and reads as the fallback instead of a cut-off number. The
  // key still counts as present, because it has no declared kind to violate.
  EXPECT_EQ(store->getInt("buyuk", -1), -1);
  EXPECT_TRUE(store->has("buyuk"));
  EXPECT_EQ(store->getInt("ad", -1), -1);
  EXPECT_TRUE(store->has("ayarlar"));
  store->setInt("MUTED", 1);
  ASSERT_TRUE(store->saveIfDirty());

  // Parsed documents are compared, so layout and key order do not matter, but a lost nested value
  // or a changed number would show.
  Json expected = original;
  expected["MUTED"] = 1;
  EXPECT_EQ(Json::parse(readFile(file)), expected);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(PrefsStoreTest, OnlyRealChangesMakeTheStoreDirty) {
  auto store = open();
  EXPECT_FALSE(store->dirty());
  // A new record equal to the read fallback is still a new record.
  store->setInt("skor", 0);
  EXPECT_TRUE(store->dirty());
  // An empty text is a record of its own, just like the 0 above.
  store->setText("hangisahne", "");
  ASSERT_TRUE(store->saveIfDirty());
  EXPECT_FALSE(store->dirty());

  // Both records now exist with these very values, so writing them again changes nothing.
  store->setInt("skor", 0);
  store->setText("hangisahne", "");
  EXPECT_FALSE(store->dirty());

  store->setText("hangisahne", "menu");
  EXPECT_TRUE(store->dirty());
  ASSERT_TRUE(store->saveIfDirty());
  store->setInt("skor", 1);
  EXPECT_TRUE(store->dirty());
}

TEST_F(PrefsStoreTest, CleanStoreLeavesTheFileAlone) {
  auto store = open();
  store->setInt("skor", 40);
  store->setText("hangisahne", "oyun");
  ASSERT_TRUE(store->saveIfDirty());

  // Swapped by hand: a save that rewrote anyway would clobber this.
  writeFile(file, R"({"elle": 1})");
  store->setInt("skor", 40);
  store->setText("hangisahne", "oyun");
  // Having nothing to save counts as success, so true here does not mean that the file was
  // written.
  EXPECT_TRUE(store->saveIfDirty());
  EXPECT_EQ(readFile(file), R"({"elle": 1})");
}

TEST_F(PrefsStoreTest, UnchangedPerFrameWritesAllocateNothing) {
  auto store = open();
  const std::string scene(64, 's');  // longer than any small-string buffer
  store->setText("hangisahne", scene);
  store->setInt("skor", 12);
  // A key too long for the small-string buffer catches a temporary key copy.
  const std::string longKey = "en_son_oynanan_bolumun_numarasi";
  const std::string longTextKey = "en_son_oynanan_bolumun_adi_burada";
  store->setInt(longKey, 3);
  store->setText(longTextKey, scene);
  ASSERT_TRUE(store->saveIfDirty());

  // Only the loop lies between the two readings. The strings were built beforehand and no gtest
  // macro runs inside, since either could allocate and spoil the count.
  long before = gAllocations.load();
  // Stands for a game that hands over its current scene and score each frame. A single temporary
  // string per frame would show up as at least 1000 allocations.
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

TEST_F(PrefsStoreTest, FileOfExactlyOneMebibyteIsStillUsable) {
  std::string head = R"({"pad":")";
  std::string tail = R"("})";
  // 8 bytes of head, 2 of tail and 1048566 letters make exactly 1048576 bytes; the limit itself is
  // still allowed.
  writeFile(file, head + std::string((1u << 20) - head.size() - tail.size(), 'a') + tail);
  auto store = open();
  EXPECT_TRUE(store->has("pad"));
  EXPECT_TRUE(warnings.empty());
  EXPECT_TRUE(filesNamed(".bad-").empty());
}

TEST_F(PrefsStoreTest, TempFilesLeftByKilledGamesAreSweptAtOpen) {
  // A process that has come and gone: its pid names a dead save.
  pid_t gone = ::fork();
  // Leaves without running the exit handlers inherited from the test program. The parent then
  // reaps the child, so its pid no longer names a process.
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ::waitpid(gone, nullptr, 0);
  writeFile(file, R"({"skor": 4})");
  const fs::path dead = file.string() + ".tmp-" + std::to_string(gone);
  const fs::path live = file.string() + ".tmp-" + std::to_string(::getpid());
  // Names that merely resemble a temp file of this store: without a pid, with a pid that is not a
  // number, beside another file name, and a bad file kept aside. The sweep must leave them alone.
  const fs::path others[] = {file.string() + ".tmp-", file.string() + ".tmp-12x", dir / "notes.tmp-1",
                             file.string() + ".bad-1"};
  // Same broken contents in both, so only whether the pid is running can tell them apart.
  for (const auto& p : {dead, live}) writeFile(p, R"({"sko)");
  for (const auto& p : others) writeFile(p, "keep");

  auto store = open();
  EXPECT_EQ(store->getInt("skor", -1), 4);
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_TRUE(fs::exists(live)) << "a running game's save in flight stays";
  for (const auto& p : others) EXPECT_EQ(readFile(p), "keep") << p;
  EXPECT_TRUE(warnings.empty());
}

struct CorruptCase {
  const char* name;
  // Written to disk exactly as given, so it may hold invalid UTF-8 or nothing at all.
  std::string bytes;
  const char* reason;  // part of the warning that says what was wrong
};

// 200 nested arrays inside an object, with each bracket closed. The text is valid JSON, so only a
// depth limit can refuse it.
std::string deeplyNested() {
  return R"({"a":)" + std::string(200, '[') + std::string(200, ']') + "}";
}

class CorruptFile : public PrefsStoreTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptFile, IsKeptAsideAndTheGameStartsFresh) {
  const CorruptCase& c = GetParam();
  writeFile(file, c.bytes);

  auto store = open();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find(c.reason), std::string::npos) << warnings[0];
  EXPECT_FALSE(store->has("skor"));
  EXPECT_EQ(store->getInt("skor", -5), -5);
  // Starting empty after a bad file is not a change in itself; a save at this point would have
  // nothing to write.
  EXPECT_FALSE(store->dirty());

  auto bad = filesNamed(".bad-");
  ASSERT_EQ(bad.size(), 1u);
  // The warning must tell the player where the old contents went.
  EXPECT_NE(warnings[0].find(bad[0].string()), std::string::npos) << warnings[0];
  EXPECT_TRUE(readFile(bad[0]) == c.bytes);
  // Moved, not copied, so the next save makes a new file instead of replacing the bad one.
  EXPECT_FALSE(fs::exists(file));

  store->setInt("skor", 3);
  ASSERT_TRUE(store->saveIfDirty());
  EXPECT_EQ(Json::parse(readFile(file)), Json::parse(R"({"skor": 3})"));
  // Saving the fresh records must not disturb the contents kept aside.
  EXPECT_TRUE(readFile(bad[0]) == c.bytes);
  EXPECT_EQ(warnings.size(), 1u);
}

// The reasons fall into groups: text the parser refuses, including 1e400, which no double can
// hold; valid JSON whose top level is not an object; an empty file; and the two limits. TooLarge
// is 1048576 letters plus 10 bytes around them, so it is over by 10 bytes.
INSTANTIATE_TEST_SUITE_P(
    Prefs, CorruptFile,
    ::testing::Values(CorruptCase{"Truncated", R"({"skor": 12, "hangisahne": "oy)", "not valid JSON"},
                      CorruptCase{"NotJson", "MUTED=1\nskor=4\n", "not valid JSON"},
                      CorruptCase{"NumberBeyondADouble", R"({"skor": 1e400})", "not valid JSON"},
                      CorruptCase{"BadUtf8", "{\"hangisahne\": \"\xff\xfe\"}", "not valid JSON"},
                      CorruptCase{"Array", R"([{"skor": 1}])", "not a JSON object"},
                      CorruptCase{"BareNumber", "42", "not a JSON object"},
                      CorruptCase{"Empty", "", "empty"},
                      CorruptCase{"TooLarge", R"({"pad":")" + std::string(1u << 20, 'a') + R"("})",
                                  "larger than 1 MiB"},
                      CorruptCase{"TooDeep", deeplyNested(), "deeper"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsStoreTest, EarlierBadFilesAreNeverOverwritten) {
  // Every name the store could pick in the next minute is already taken.
  std::time_t now = std::time(nullptr);
  std::vector<std::pair<fs::path, std::string>> earlier;
  // Takes 62 names, from one second before now to 60 seconds after, so the test holds even if the
  // clock ticks on before the store picks its name.
  for (std::time_t t = now - 1; t <= now + 60; ++t) {
    fs::path p = file.string() + ".bad-" + std::to_string(t);
    earlier.emplace_back(p, "earlier " + std::to_string(t));
    writeFile(p, earlier.back().second);
  }
  writeFile(file, "not json");

  auto store = open();
  EXPECT_EQ(warnings.size(), 1u);
  for (const auto& [p, bytes] : earlier) EXPECT_EQ(readFile(p), bytes) << p;
  auto bad = filesNamed(".bad-");
  // One more than the names taken, so the bad file found a place without replacing any of them.
  ASSERT_EQ(bad.size(), earlier.size() + 1);
  auto fresh = std::find_if(bad.begin(), bad.end(), [](const fs::path& p) {
    std::string n = p.filename().string();
    // With the plain name taken, a -1 is added after the seconds. The earlier names end in the
    // digits of the time itself, so they cannot match this ending.
    return n.size() > 2 && n.compare(n.size() - 2, 2, "-1") == 0;
  });
  ASSERT_NE(fresh, bad.end());
  EXPECT_EQ(readFile(*fresh), "not json");
}

struct WrongKindCase {
  const char* name;
  const char* key;
  const char* stored;  // JSON text of the value found in the file
};

class WrongKind : public PrefsStoreTest, public ::testing::WithParamInterface<WrongKindCase> {};

TEST_P(WrongKind, ReadsAsAbsentUntilTheGameWritesIt) {
  const WrongKindCase& c = GetParam();
  // Builds, for example, {"yedi": 7, "skor": 1.5}: a sound file in which one record has the wrong
  // kind beside one that is fine.
  const std::string bytes = std::string(R"({"yedi": 7, ")") + c.key + "\": " + c.stored + "}";
  writeFile(file, bytes);
  // hangisahne is the only text key in these cases, so the others are written as integers.
  const bool integer = std::string_view(c.key) != "hangisahne";

  {
    auto store = open();
    // One misfit value does not make the file corrupt: there is no warning, nothing is moved aside
    // and the neighbouring record stays readable.
    EXPECT_TRUE(warnings.empty());
    EXPECT_TRUE(filesNamed(".bad-").empty());
    // For a key with a declared kind, a value of the wrong kind counts as absent, unlike the
    // oversized number under an unknown key, which is still reported as present.
    EXPECT_FALSE(store->has(c.key));
    EXPECT_EQ(store->getInt(c.key, -9), -9);
    EXPECT_EQ(store->getInt("yedi", -1), 7);

    if (integer) {
      store->setInt(c.key, 1);
      EXPECT_EQ(store->getInt(c.key, -9), 1);
    } else {
      store->setText(c.key, "menu");
    }
    EXPECT_TRUE(store->has(c.key));
    EXPECT_TRUE(store->dirty());
    ASSERT_TRUE(store->saveIfDirty());
  }
  Json saved = Json::parse(readFile(file));
  // The written value has taken the place of the misfit one in the file.
  EXPECT_EQ(saved[c.key], integer ? Json(1) : Json("menu"));
  EXPECT_EQ(saved["yedi"], 7);
}

// The two range cases lie one step outside int32 on either side. 2.0 is refused although it is
// whole, because JSON text with a fraction is read as a floating-point number.
INSTANTIATE_TEST_SUITE_P(Prefs, WrongKind,
                         ::testing::Values(WrongKindCase{"TextUnderInt", "MUTED", R"("1")"},
                                           WrongKindCase{"IntUnderText", "hangisahne", "3"},
                                           WrongKindCase{"ObjectUnderText", "hangisahne", R"({"ad": "menu"})"},
                                           WrongKindCase{"Float", "skor", "1.5"},
                                           WrongKindCase{"WholeFloat", "skor", "2.0"},
                                           WrongKindCase{"Bool", "skor", "true"},
                                           WrongKindCase{"AboveInt32", "skor", "2147483648"},
                                           WrongKindCase{"BelowInt32", "skor", "-2147483649"},
                                           WrongKindCase{"Null", "MUTED", "null"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Ways to make saving fail that hold even for root, which ignores chmod.
struct SaveBlocker {
  const char* name;
  // Lets a case put the prefs file one folder deeper when the parent is what gets blocked.
  fs::path (*fileIn)(const fs::path& dir);
  // Runs on an already open store, and a second time after a good save, so it has to clear what
  // stands there before blocking.
  void (*block)(const fs::path& dir);
  void (*unblock)(const fs::path& dir);
};

const SaveBlocker kSaveBlockers[] = {
    {"ParentIsAFile", [](const fs::path& d) { return d / "veri" / "prefs.json"; },
     [](const fs::path& d) {
       fs::remove_all(d / "veri");
       // With a plain file in the place of the parent folder, nothing can be created beneath it,
       // whoever asks.
       writeFile(d / "veri", "in the way");
     },
     [](const fs::path& d) { fs::remove_all(d / "veri"); }},
    {"TargetIsAFolder", [](const fs::path& d) { return d / "prefs.json"; },
     [](const fs::path& d) {
       fs::remove_all(d / "prefs.json");
       // A plain file cannot be renamed over a folder, and the entry inside also keeps the folder
       // from being removed as an empty one.
       fs::create_directories(d / "prefs.json" / "inside");
     },
     [](const fs::path& d) { fs::remove_all(d / "prefs.json"); }},
};

class SaveFailure : public PrefsStoreTest, public ::testing::WithParamInterface<SaveBlocker> {};

TEST_P(SaveFailure, WarnsOnceAndKeepsTheRecordsInMemory) {
  const SaveBlocker& b = GetParam();
  const fs::path at = b.fileIn(dir);
  auto store = open(at);
  store->setInt("skor", 5);
  store->setText("hangisahne", "oyun");
  b.block(dir);

  EXPECT_FALSE(store->saveIfDirty());
  EXPECT_FALSE(store->saveIfDirty());
  // A new change between failures does not make the failure news again; the count below is still
  // one for three refused saves.
  store->setInt("skor", 6);
  EXPECT_FALSE(store->saveIfDirty());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(at.string()), std::string::npos) << warnings[0];
  EXPECT_TRUE(store->dirty());
  // Memory holds the latest value, not the one from the first failed attempt.
  EXPECT_EQ(store->getInt("skor", -1), 6);
  EXPECT_TRUE(store->has("hangisahne"));
  // A failed attempt must not leave its half-finished file behind, however often it is repeated.
  EXPECT_TRUE(filesNamed(".tmp-").empty());

  b.unblock(dir);
  ASSERT_TRUE(store->saveIfDirty());
  EXPECT_FALSE(store->dirty());
  {
    auto again = open(at);
    EXPECT_EQ(again->getInt("skor", -1), 6);
    EXPECT_TRUE(again->has("hangisahne"));
  }

  // After a good save, the next failure is news again.
  store->setInt("skor", 7);
  // The successful save has reset the warn-once rule, so this failure adds a second warning.
  b.block(dir);
  EXPECT_FALSE(store->saveIfDirty());
  EXPECT_EQ(warnings.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Prefs, SaveFailure, ::testing::ValuesIn(kSaveBlockers),
                         [](const auto& info) { return std::string(info.param.name); });

using PrefsStoreDeathTest = PrefsStoreTest;

// The folder is read-only, so the bad file cannot be moved aside. Root
// ignores chmod, so the check runs in a child that drops to "nobody".
TEST_F(PrefsStoreDeathTest, BadFileThatCannotBeMovedIsNeverSavedOver) {
  writeFile(file, "not json");
  // Everything in the block happens in a child process, so dropping root and locking the folder do
  // not affect the parent. Only the exit code decides, as the empty pattern matches any output.
  EXPECT_EXIT(
      {
        std::string failures;
        auto check = [&](bool ok, const std::string& what) {
          // gtest failures recorded in the child would be lost to the parent, so they are
          // collected as text, printed, and reported through exit code 1.
          if (!ok) failures += what + "\n";
        };
        if (::geteuid() == 0) {
          ::chmod(dir.c_str(), 0755);
          ::chmod(file.c_str(), 0644);
          // Group before user, because after setuid the process may no longer change its group.
          // Mode 0755 on root's folder then lets the child read the file but not move it.
          if (::setgid(65534) != 0 || ::setuid(65534) != 0) check(false, "could not drop root");
        } else {
          ::chmod(dir.c_str(), 0555);
        }
        {
          auto store = open();
          check(warnings.size() == 1, "one warning at open");
          check(!warnings.empty() && warnings[0].find("could not move it aside") != std::string::npos,
                "warning says the file stayed");
          check(!store->has("skor"), "store starts empty");
          store->setInt("skor", 1);
          check(!store->saveIfDirty(), "first save refused");
          check(!store->saveIfDirty(), "second save refused");
          check(warnings.size() == 2, "one warning for the refused saves");
          check(store->dirty(), "still dirty");
          check(store->getInt("skor", -1) == 1, "record kept in memory");
        }
        check(readFile(file) == "not json", "bad file untouched");
        std::fputs(failures.c_str(), stderr);
        std::fflush(stderr);
        ::_exit(failures.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

struct DataDirCase {
  const char* name;
  // Absent means unset; an empty text means set but empty. Both occur among the cases.
  std::optional<std::string> xdg;
  std::optional<std::string> home;
  fs::path expected;
};

// Puts the two variables back after each case, as they are shared by the whole process and a
// leftover value would reach later tests.
class DataDir : public ::testing::TestWithParam<DataDirCase> {
 protected:
  void SetUp() override {
    savedXdg_ = get("XDG_DATA_HOME");
    savedHome_ = get("HOME");
  }
  void TearDown() override {
    put("XDG_DATA_HOME", savedXdg_);
    put("HOME", savedHome_);
  }
  static std::optional<std::string> get(const char* name) {
    const char* v = std::getenv(name);
    // Copied into a string at once, because a later setenv may invalidate the pointer from getenv.
    return v ? std::optional<std::string>(v) : std::nullopt;
  }
  static void put(const char* name, const std::optional<std::string>& v) {
    // Unsetting on an absent value lets the same helper both arrange a case and restore a variable
    // that was not set before.
    if (v) {
      ::setenv(name, v->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }

 private:
  std::optional<std::string> savedXdg_;
  std::optional<std::string> savedHome_;
};

TEST_P(DataDir, FollowsTheEnvironment) {
  const DataDirCase& c = GetParam();
  put("XDG_DATA_HOME", c.xdg);
  put("HOME", c.home);
  EXPECT_EQ(defaultDataDir(), c.expected);
}

// The order of choice is an absolute XDG_DATA_HOME, then HOME with .local/share, then a folder
// under the current directory. An empty variable counts like an unset one, and the relative value
// data is passed over.
INSTANTIATE_TEST_SUITE_P(
    Prefs, DataDir,
    ::testing::Values(DataDirCase{"Xdg", "/x/data", "/home/ece", "/x/data/tapsum"},
                      DataDirCase{"EmptyXdg", "", "/home/ece", "/home/ece/.local/share/tapsum"},
                      DataDirCase{"RelativeXdg", "data", "/home/ece", "/home/ece/.local/share/tapsum"},
                      DataDirCase{"NoXdg", std::nullopt, "/home/ece", "/home/ece/.local/share/tapsum"},
                      DataDirCase{"NoHome", std::nullopt, std::nullopt, "./tapsum-data"},
                      DataDirCase{"EmptyHome", "", "", "./tapsum-data"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
