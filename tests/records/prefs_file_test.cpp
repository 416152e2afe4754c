// What only the prefs file does: its size cap, the temp files of killed
// games, its lock, saves that leave no litter whichever step fails, a file
// it cannot read, a folder it cannot write, and where the player's data
// folder is.
#include "records/prefs_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/record_keys.h"
#include "recording_file_system.h"
#include "records/records_store.h"
#include "support/collected_warnings.h"
#include "support/temp_dir.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using testing::readFile;

using testing::CollectedWarnings;

// The stream closes when it goes out of scope, so the bytes can be read by others once this
// returns. An existing file is replaced, not appended to.
void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Gives each test a fresh folder and collects the warnings of the stores that open() makes. The
// prefs file itself is not created, so a test that writes none starts like a first launch.
class PrefsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The counter tells apart tests within one process, the pid tells apart processes running side
    // by side, and the random part avoids a folder left behind by an earlier process with the same
    // pid.
    static int counter = 0;
    dir = fs::temp_directory_path() / ("tapsum-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) +
                                       "-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    file = dir / "prefs.json";
  }
  void TearDown() override {
    std::error_code ec;
    // A folder without owner write permission could not be emptied, so the permissions come back
    // first. The error_code overloads keep a failed cleanup from throwing out of the teardown.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
  }

  std::unique_ptr<RecordsStore> open() { return open(file); }
  // Opening again on the same path plays a relaunch: the new store knows only what reached the
  // disk. Warnings of successive stores add up in the same list, so counts in a test cover them
  // together.
  std::unique_ptr<RecordsStore> open(const fs::path& at) {
    return std::make_unique<RecordsStore>(std::make_unique<PrefsFile>(at), records::kAll, collected);
  }

  // Every file in the folder whose name contains `part`, e.g. ".bad-".
  std::vector<fs::path> filesNamed(const std::string& part) const {
    std::vector<fs::path> found;
    // Recursive, because some cases put the prefs file in a subfolder and litter there must count
    // too.
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
      if (e.path().filename().string().find(part) != std::string::npos) found.push_back(e.path());
    }
    return found;
  }

  fs::path dir;
  fs::path file;
  CollectedWarnings collected;
  // An alias, not a copy, so lines added later by a store show up here.
  std::vector<std::string>& warnings = collected.lines;
};

TEST_F(PrefsFileTest, FileOfExactlyOneMebibyteIsStillUsable) {
  std::string head = R"({"pad":")";
  std::string tail = R"("})";
  // The wrapping text takes 8 + 2 bytes, so 1048566 letters bring the file to exactly 1048576
  // bytes, the largest size still accepted.
  writeFile(file, head + std::string((1u << 20) - head.size() - tail.size(), 'a') + tail);
  auto store = open();
  EXPECT_TRUE(store->has("pad"));
  EXPECT_TRUE(warnings.empty());
  EXPECT_TRUE(filesNamed(".bad-").empty());
}

TEST_F(PrefsFileTest, TempFilesLeftByKilledGamesAreSweptAtOpen) {
  // A process that has come and gone: its pid names a dead save.
  pid_t gone = ::fork();
  // _exit ends the child at once, without running the exit handlers and flushing the buffers it
  // inherited from the test program.
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ::waitpid(gone, nullptr, 0);
  writeFile(file, R"({"skor": 4})");
  const fs::path dead = file.string() + ".tmp-" + std::to_string(gone);
  const fs::path live = file.string() + ".tmp-" + std::to_string(::getpid());
  // Near misses that the sweep must not touch: no pid at all, a pid with a letter in it, a temp
  // name belonging to another file, and a bad file kept aside.
  const fs::path others[] = {file.string() + ".tmp-", file.string() + ".tmp-12x", dir / "notes.tmp-1",
                             file.string() + ".bad-1"};
  // Both hold the same half-written text, so only the pid in the name can decide which one goes.
  for (const auto& p : {dead, live}) writeFile(p, R"({"sko)");
  for (const auto& p : others) writeFile(p, "keep");

  auto store = open();
  EXPECT_EQ(store->getInt("skor", -1), 4);
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_TRUE(fs::exists(live)) << "a running game's save in flight stays";
  for (const auto& p : others) EXPECT_EQ(readFile(p), "keep") << p;
  EXPECT_TRUE(warnings.empty());
}

// Ways to make saving fail that hold even for root, which ignores chmod.
struct SaveBlocker {
  const char* name;
  // The case chooses where the prefs file lives, since blocking its parent needs a folder between
  // it and the test folder.
  fs::path (*fileIn)(const fs::path& dir);
  // Called after the store is open, so it must also clear away whatever opening may have created
  // in that place.
  void (*block)(const fs::path& dir);
  void (*unblock)(const fs::path& dir);
};

const SaveBlocker kSaveBlockers[] = {
    {"ParentIsAFile", [](const fs::path& d) { return d / "veri" / "prefs.json"; },
     [](const fs::path& d) {
       fs::remove_all(d / "veri");
       // A plain file now stands where the parent folder has to be, and no permission, not even
       // root's, lets a file be created beneath it.
       writeFile(d / "veri", "in the way");
     },
     [](const fs::path& d) { fs::remove_all(d / "veri"); }},
    {"LockIsAFolder", [](const fs::path& d) { return d / "prefs.json"; },
     [](const fs::path& d) {
       fs::remove_all(d / "prefs.json.lock");
       // A folder cannot be opened for writing as a lock file, and the entry inside keeps a simple
       // remove from clearing it out of the way.
       fs::create_directories(d / "prefs.json.lock" / "inside");
     },
     [](const fs::path& d) { fs::remove_all(d / "prefs.json.lock"); }},
};

class SaveFailure : public PrefsFileTest, public ::testing::WithParamInterface<SaveBlocker> {};

// The shared rules (warn once, stay dirty, try again) are the records
// store's; here the file's part: nothing half-written is left behind.
TEST_P(SaveFailure, LeavesNoTempFileAndTheNextSaveWorks) {
  const SaveBlocker& b = GetParam();
  const fs::path at = b.fileIn(dir);
  auto store = open(at);
  store->setInt("skor", 5);
  // Blocking only now keeps the opening itself out of the picture: the single warning counted
  // below belongs to the save.
  b.block(dir);

  EXPECT_FALSE(store->saveIfDirty());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(at.string()), std::string::npos) << warnings[0];
  EXPECT_TRUE(filesNamed(".tmp-").empty());

  b.unblock(dir);
  ASSERT_TRUE(store->saveIfDirty());
  // Read through a second store, so the 5 has to come from the disk and not from the first store's
  // memory.
  EXPECT_EQ(open(at)->getInt("skor", -1), 5);
  EXPECT_TRUE(filesNamed(".tmp-").empty());
}

INSTANTIATE_TEST_SUITE_P(Prefs, SaveFailure, ::testing::ValuesIn(kSaveBlockers),
                         [](const auto& info) { return std::string(info.param.name); });

// Another game's save holds the lock: this one waits a moment, then gives
// up for now with one warning and saves at a later step.
TEST_F(PrefsFileTest, ASaveThatCannotHaveTheLockTriesAgainLater) {
  auto store = open();
  store->setInt("skor", 5);
  const fs::path lockFile = file.string() + ".lock";
  // flock ties a lock to the open file description, not to the process. A separate open in this
  // same process therefore conflicts with the store's own, and no second game has to be started.
  int other = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX), 0);

  EXPECT_FALSE(store->saveIfDirty());
  // The repeat fails as well but stays quiet, which leaves the warning count at one.
  EXPECT_FALSE(store->saveIfDirty());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "warning: could not save preferences to " + file.string() + " (another game has held " +
                             lockFile.string() + " for over 80 ms); keeping them in memory and trying again later");
  // The lock comes before any writing, so a refused save has not created the prefs file.
  EXPECT_FALSE(fs::exists(file));

  ::close(other);
  // Closing the only descriptor dropped the lock, and the pending change is still there to be
  // saved.
  ASSERT_TRUE(store->saveIfDirty());
  EXPECT_EQ(open()->getInt("skor", -1), 5);
}

// Each step of a save failing in turn: the save is refused with one
// warning naming the step, no temp file stays, the file on disk is whole
// (the old one, or the new one once the rename is done), and the next save
// makes it.
struct FailingStep {
  const char* name;
  // Must match the recorded text exactly, with paths relative to the watched folder, which itself
  // is written as a dot.
  std::string call;  // as the recording file system writes it down
  // A fragment of the warning, enough to show that it names the step that failed.
  const char* said;
};

class FailingSaveStep : public PrefsFileTest, public ::testing::WithParamInterface<FailingStep> {};

TEST_P(FailingSaveStep, LeavesAWholeFileAndTheNextSaveWorks) {
  const FailingStep& step = GetParam();
  testing::RecordingFileSystem recorded(dir);
  {
    // The old file is made through the real file system and the store is closed, so the disk holds
    // a complete 1 before any failure is arranged.
    auto first = open();
    first->setInt("skor", 1);
    ASSERT_TRUE(first->saveIfDirty());
  }
  RecordsStore store(std::make_unique<PrefsFile>(file, recorded), records::kAll, collected);
  store.setInt("skor", 2);
  // Set only after the store has opened, because opening also touches prefs.json and could use up
  // the failure meant for the save.
  recorded.failAt = step.call;

  EXPECT_FALSE(store.saveIfDirty());
  // The failure is cleared when it strikes. If it is still set, the save never reached that call
  // and the case has tested nothing; being cleared, it also lets the second save below go through.
  EXPECT_FALSE(recorded.failAt) << "the save made no call " << step.call;
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(step.said), std::string::npos) << warnings[0];
  EXPECT_TRUE(filesNamed(".tmp-").empty());
  const int onDisk = Json::parse(readFile(file))["skor"];
  // Which value is there depends on the step: a failed flush of the temp file comes before the
  // rename and leaves 1, while a failed flush of the folder comes after it and leaves 2. Parsing
  // the file already shows that it is not cut short.
  EXPECT_TRUE(onDisk == 1 || onDisk == 2) << onDisk;

  ASSERT_TRUE(store.saveIfDirty());
  EXPECT_EQ(Json::parse(readFile(file))["skor"], 2);
}

// The name carries the pid of the saving process, which here is the test itself. A call naming any
// other pid would never match.
const std::string kTmp = "prefs.json.tmp-" + std::to_string(::getpid());

INSTANTIATE_TEST_SUITE_P(Prefs, FailingSaveStep,
                         ::testing::Values(FailingStep{"OpenLock", "open prefs.json.lock", "could not open"},
                                           FailingStep{"Lock", "flock prefs.json.lock", "could not lock"},
                                           FailingStep{"ReadBack", "open prefs.json",
                                                       "the copy there now could not be opened"},
                                           FailingStep{"CreateTemp", "open " + kTmp, "could not create"},
                                           FailingStep{"WriteTemp", "write " + kTmp, "could not write"},
                                           FailingStep{"FlushTemp", "fsync " + kTmp, "could not flush"},
                                           FailingStep{"CloseTemp", "close " + kTmp, "could not close"},
                                           FailingStep{"Rename", "rename " + kTmp + " prefs.json", "could not replace"},
                                           FailingStep{"OpenFolder", "open .", "could not open folder"},
                                           FailingStep{"FlushFolder", "fsync .", "could not flush folder"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A file that is there but cannot be read may be whole: it stays as it is,
// and nothing is saved over it in this run.
struct UnreadableCase {
  const char* name;
  // The call to fail, in the same notation as the failing save steps.
  std::string call;
  // The errno value the failed call reports; its system message is expected in the warning.
  int error;
  // The warning is compared whole, so this has to be the exact wording between the file's path and
  // the semicolon.
  const char* said;
};

class UnreadableFile : public PrefsFileTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableFile, IsLeftAsItIsAndNeverSavedOver) {
  const UnreadableCase& c = GetParam();
  const std::string text = R"({"MUTED": 1, "skor": 41})";
  writeFile(file, text);
  testing::RecordingFileSystem recorded(dir);
  // Arranged before the store exists, because this time it is the read at launch that must fail.
  recorded.failAt = c.call;
  recorded.failWith = c.error;
  {
    RecordsStore store(std::make_unique<PrefsFile>(file, recorded), records::kAll, collected);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "warning: preferences file " + file.string() + " " + c.said +
                               "; started from defaults and will not save");
    EXPECT_FALSE(store.has("skor"));
    store.setInt("MUTED", 0);
    EXPECT_FALSE(store.saveIfDirty());
    // One warning came from the launch and the second from the refused save.
    EXPECT_EQ(warnings.size(), 2u);
  }
  EXPECT_EQ(readFile(file), text);
  // Only contents known to be bad are moved aside; here nothing is known about them.
  EXPECT_TRUE(filesNamed(".bad-").empty());
  // Opened through the real file system, the same file gives its records back, so the failed run
  // has cost the player nothing.
  EXPECT_EQ(open()->getInt("skor", -1), 41);
}

INSTANTIATE_TEST_SUITE_P(Prefs, UnreadableFile,
                         ::testing::Values(UnreadableCase{"NoPermission", "open prefs.json", EACCES,
                                                          "could not be opened (Permission denied)"},
                                           UnreadableCase{"DiskError", "read prefs.json", EIO,
                                                          "could not be read (Input/output error)"}),
                         [](const auto& info) { return std::string(info.param.name); });

using PrefsFileDeathTest = PrefsFileTest;

// The folder is read-only, so the bad file cannot be moved aside. Root
// ignores chmod, so the check runs in a child that drops to "nobody".
TEST_F(PrefsFileDeathTest, BadFileThatCannotBeMovedIsNeverSavedOver) {
  writeFile(file, "not json");
  // The block runs in a child process, so its changes to the fixture and to the process's user
  // stay there. The parent judges by the exit code alone, as the empty pattern accepts whatever
  // was printed.
  EXPECT_EXIT(
      {
        std::string failures;
        auto check = [&](bool ok, const std::string& what) {
          // A failed gtest expectation in the child would not be counted by the parent. Failures
          // are gathered as text instead, printed to stderr and turned into exit code 1.
          if (!ok) failures += what + "\n";
        };
        if (::geteuid() == 0) {
          ::chmod(dir.c_str(), 0755);
          ::chmod(file.c_str(), 0644);
          // The group has to go first, since giving up root also gives up the right to change it.
          // The folder still belongs to root with mode 0755, so the child can read the file but
          // cannot rename or create anything beside it.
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
  // No value means the variable is unset, which is a different case from one set to an empty text.
  std::optional<std::string> xdg;
  std::optional<std::string> home;
  fs::path expected;
};

// Environment variables belong to the whole process, so the fixture saves both before a case and
// puts them back afterwards, keeping later tests in the same run unaffected.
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
    // The returned pointer may go stale at the next setenv, so the text is copied at once.
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  }
  static void put(const char* name, const std::optional<std::string>& v) {
    // An absent value removes the variable. Setting it to an empty text instead would merge the
    // unset cases with the empty ones and would not restore the original state.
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

// An absolute XDG_DATA_HOME wins and gets the game's folder appended. An empty or relative one is
// passed over for HOME with .local/share, and with no usable HOME either, the answer is a folder
// under the current directory.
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
