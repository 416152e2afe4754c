// The records in odd but real situations a player has met: a file full of
// other keys near the size limit, a file the game may not read, a tier
// record that is not text, two games on one data folder, and a save that
// must survive a power cut. Each case plays the situation on a folder of
// its own and checks that nothing the player had is lost.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/record_keys.h"
#include "recording_file_system.h"
#include "records/prefs_file.h"
#include "records/records_store.h"
#include "support/collected_warnings.h"
#include "support/temp_dir.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using testing::namesIn;
using testing::readFile;

using testing::CollectedWarnings;

std::unique_ptr<RecordsStore> openStore(const fs::path& file, Warnings& warnings) {
  return std::make_unique<RecordsStore>(std::make_unique<PrefsFile>(file), records::kAll, warnings);
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A compact file of an older version's many keys and a score, small enough
// to read but over the limit once a save indents it.
void aFileNearTheLimitStaysReadable(const testing::TempDir& dir) {
  Json doc = {{"skor", 41}};
  for (int i = 0; i < 58000; ++i) doc["e" + std::to_string(100000 + i)] = i;
  const std::string compact = doc.dump();
  ASSERT_LT(compact.size(), kMaxPrefsBytes);
  ASSERT_GT(doc.dump(2).size(), kMaxPrefsBytes) << "indented, it must no longer fit";
  const fs::path file = dir.write("prefs.json", compact);

  CollectedWarnings warned;
  {
    auto store = openStore(file, warned);
    EXPECT_EQ(store->getInt("skor", -1), 41);
    store->setInt("MUTED", 1);
    EXPECT_FALSE(store->saveIfDirty()) << "a save the next launch would refuse";
    EXPECT_EQ(store->getInt("MUTED", -1), 1) << "the change is kept in memory";
  }
  ASSERT_EQ(warned.lines.size(), 1u);
  EXPECT_TRUE(contains(warned.lines[0], "could not save preferences to " + file.string() + " (they would take "))
      << warned.lines[0];
  EXPECT_TRUE(contains(warned.lines[0], "more than the 1 MiB a launch reads")) << warned.lines[0];
  EXPECT_TRUE(readFile(file) == compact) << "the file on disk is whole";

  CollectedWarnings later;
  EXPECT_EQ(openStore(file, later)->getInt("skor", -1), 41);
  EXPECT_TRUE(later.lines.empty()) << later.lines[0];
  EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"prefs.json", "prefs.json.lock"}));
}

// prefs.json of another user, mode 600, in a folder the game may write.
// Root reads every file, so the game runs in a child as "nobody".
void aFileThatCannotBeReadIsLeftAsItIs(const testing::TempDir& dir) {
  const std::string text = R"({"MUTED":1,"skor":41,"hangisahne":"EasyScene"})";
  const fs::path file = dir.write("prefs.json", text);
  ::chmod(dir.path().c_str(), 0777);
  ::chmod(file.c_str(), ::geteuid() == 0 ? 0600 : 0);
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    std::string failures;
    auto check = [&](bool ok, const std::string& what) {
      if (!ok) failures += what + "\n";
    };
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) check(false, "could not drop root");
    CollectedWarnings warned;
    {
      auto store = openStore(file, warned);
      check(!store->has("skor"), "the game plays from defaults");
      store->setInt("MUTED", 0);
      check(!store->saveIfDirty(), "nothing is saved over the file");
      check(store->getInt("MUTED", -1) == 0, "the change is kept in memory");
    }
    check(warned.lines.size() == 2, "one warning at launch and one for the refused saves");
    const std::string first = warned.lines.empty() ? "" : warned.lines[0];
    check(first == "warning: preferences file " + file.string() +
                       " could not be opened (Permission denied); started from defaults and will not save",
          "the launch says what happened: " + first);
    ssize_t ignored = ::write(report[1], failures.data(), failures.size());
    (void)ignored;
    ::_exit(0);
  }
  ::close(report[1]);
  std::string failures;
  char buffer[512];
  for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;) failures.append(buffer, static_cast<size_t>(n));
  ::close(report[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(failures, "");

  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"prefs.json"}) << "nothing kept aside, nothing new";
  EXPECT_EQ(readFile(file), text);
  // Once the player mends the permissions, the records are all there.
  ::chmod(file.c_str(), 0644);
  CollectedWarnings mended;
  auto store = openStore(file, mended);
  EXPECT_EQ(store->getInt("skor", -1), 41);
  EXPECT_EQ(store->getInt("MUTED", -1), 1);
  EXPECT_EQ(store->describe("hangisahne"), "EasyScene");
  EXPECT_TRUE(mended.lines.empty());
}

// The tier record's presence decides the tutorial, whatever it holds.
void tierRecordOf(const testing::TempDir& dir, const char* stored) {
  const fs::path file = dir.write("prefs.json", std::string(R"({"skor": 3, "hangisahne": )") + stored + "}");
  CollectedWarnings warned;
  auto store = openStore(file, warned);
  EXPECT_TRUE(store->has(records::kTierRecord.name));
  EXPECT_EQ(store->getInt(records::kTierRecord.name, -1), -1) << "a text record reads as the fallback";
  EXPECT_EQ(store->getInt("skor", -1), 3);
  EXPECT_TRUE(warned.lines.empty());
}

// Game A mutes, then game B, opened before A's save, enters Medium.
void twoGamesOnOneFolderBothKeepTheirChanges(const testing::TempDir& dir) {
  const fs::path file = dir / "prefs.json";
  CollectedWarnings warned;
  auto a = openStore(file, warned);
  auto b = openStore(file, warned);
  a->setInt(records::kMuted.name, 1);
  ASSERT_TRUE(a->saveIfDirty());
  b->setText(records::kTierRecord.name, "MediumScene");
  ASSERT_TRUE(b->saveIfDirty());
  EXPECT_EQ(Json::parse(readFile(file)), Json({{"MUTED", 1}, {"hangisahne", "MediumScene"}}));
  EXPECT_EQ(b->getInt(records::kMuted.name, -1), 1) << "B now knows of A's mute";

  // A unmutes: B's tier record, which A never changed, stays.
  a->setInt(records::kMuted.name, 0);
  ASSERT_TRUE(a->saveIfDirty());
  EXPECT_EQ(Json::parse(readFile(file)), Json({{"MUTED", 0}, {"hangisahne", "MediumScene"}}));
  EXPECT_TRUE(warned.lines.empty());
}

// A save writes the temp file and flushes it, renames it over the old file,
// and then flushes the folder: in that order, or a power cut may leave an
// empty or an old file behind.
void aSaveFlushesInOrder(const testing::TempDir& dir) {
  testing::RecordingFileSystem recorded(dir.path());
  CollectedWarnings warned;
  RecordsStore store(std::make_unique<PrefsFile>(dir / "prefs.json", recorded), records::kAll, warned);
  store.setInt("skor", 41);
  recorded.calls.clear();
  ASSERT_TRUE(store.saveIfDirty());

  const std::string tmp = "prefs.json.tmp-" + std::to_string(::getpid());
  std::vector<std::string> steps;
  for (const std::string& call : recorded.calls) {
    const bool durable = call.rfind("write ", 0) == 0 || call.rfind("fsync ", 0) == 0 ||
                         call.rfind("rename ", 0) == 0 || call.rfind("close " + tmp, 0) == 0;
    if (durable && (steps.empty() || steps.back() != call)) steps.push_back(call);
  }
  EXPECT_EQ(steps, (std::vector<std::string>{"write " + tmp, "fsync " + tmp, "close " + tmp,
                                             "rename " + tmp + " prefs.json", "fsync ."}));
  EXPECT_EQ(Json::parse(readFile(dir / "prefs.json")), Json({{"skor", 41}}));
}

struct OddSituation {
  const char* name;
  void (*play)(const testing::TempDir& dir);
};

const OddSituation kSituations[] = {
    {"FileNearTheSizeLimit", aFileNearTheLimitStaysReadable},
    {"FileThatCannotBeRead", aFileThatCannotBeReadIsLeftAsItIs},
    {"TierRecordIsANumber", [](const testing::TempDir& dir) { tierRecordOf(dir, "5"); }},
    {"TierRecordIsNull", [](const testing::TempDir& dir) { tierRecordOf(dir, "null"); }},
    {"TwoGamesOnOneFolder", twoGamesOnOneFolderBothKeepTheirChanges},
    {"SaveFlushesInOrder", aSaveFlushesInOrder},
};

class OddSituations : public ::testing::TestWithParam<OddSituation> {};

TEST_P(OddSituations, LoseNothingThePlayerHad) {
  testing::TempDir dir;
  GetParam().play(dir);
}

INSTANTIATE_TEST_SUITE_P(Records, OddSituations, ::testing::ValuesIn(kSituations),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
