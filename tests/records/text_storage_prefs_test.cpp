/*
 * Drives the text-backed record store against an in-memory storage whose reads and writes can be
 * made to fail. Tests put text under one key or leave it absent, open a store, change records,
 * then check the store's answers, the text left in storage and the warnings. Opening decides
 * whether saving is allowed at all, so a failure flag acts differently when set before open() than
 * when set before saveIfDirty().
 */
#include "records/text_storage_prefs.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/map_storage.h"

namespace game {
namespace {

using testing::MapStorage;
using Json = nlohmann::json;

constexpr KnownKey kKnown[] = {
    {"MUTED", RecordKind::Integer},
    {"hangisahne", RecordKind::Text},
    {"skor", RecordKind::Integer},
};
constexpr const char* kKey = "tapsum.prefs";

class TextStoragePrefsTest : public ::testing::Test {
 protected:
  // Each call builds a new store over the same storage, so a second call reads back what the first
  // one saved. The warning callback captures the fixture, so a store must not outlive it.
  std::unique_ptr<TextStoragePrefs> open() {
    return std::make_unique<TextStoragePrefs>(storage, kKey, kKnown,
                                              [this](std::string_view m) { warnings.emplace_back(m); });
  }
  MapStorage storage;
  std::vector<std::string> warnings;
};

TEST_F(TextStoragePrefsTest, RecordsSurviveAReloadAndUnknownKeysStay) {
  storage.texts[kKey] = R"({"elle": [1, 2], "skor": 5})";
  {
    auto store = open();
    EXPECT_EQ(store->getInt("skor", -1), 5);
    store->setInt("skor", 5);
    EXPECT_FALSE(store->dirty());
    store->setInt("skor", 9);
    store->setText("hangisahne", "Scenes/EasyScene");
    ASSERT_TRUE(store->saveIfDirty());
    EXPECT_EQ(storage.writes, 1);
    // True means that nothing is left to save, not that a write took place: the count stays at 1.
    EXPECT_TRUE(store->saveIfDirty());
    EXPECT_EQ(storage.writes, 1);
  }
  auto store = open();
  EXPECT_EQ(store->getInt("skor", -1), 9);
  EXPECT_EQ(store->describe("hangisahne"), "Scenes/EasyScene");
  EXPECT_EQ(Json::parse(storage.texts[kKey])["elle"], Json::parse("[1, 2]"));
  EXPECT_TRUE(warnings.empty());
}

struct CorruptCase {
  const char* name;
  std::string text;
  const char* reason;
};

class CorruptText : public TextStoragePrefsTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptText, IsKeptAsideAndTheGameStartsFresh) {
  const CorruptCase& c = GetParam();
  storage.texts[kKey] = c.text;
  // The name for the bad text is already taken, so the store has to add "-1" to keep the earlier
  // copy.
  storage.texts["tapsum.prefs.bad-1700000000"] = "an earlier bad text";

  auto store = open();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(c.reason), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("tapsum.prefs.bad-1700000000-1"), std::string::npos) << warnings[0];
  EXPECT_EQ(storage.texts["tapsum.prefs.bad-1700000000-1"], c.text);
  EXPECT_EQ(storage.texts["tapsum.prefs.bad-1700000000"], "an earlier bad text");
  EXPECT_FALSE(storage.exists(kKey));
  // The default comes back even for Truncated, whose text still shows skor as 12 before the cut:
  // nothing is salvaged.
  EXPECT_EQ(store->getInt("skor", -5), -5);

  store->setInt("skor", 3);
  ASSERT_TRUE(store->saveIfDirty());
  EXPECT_EQ(Json::parse(storage.texts[kKey]), Json::parse(R"({"skor": 3})"));
}

// TooDeep and TooLarge are valid JSON and fail on the limits alone: 200 arrays inside one object,
// and 1,048,576 letters plus 8 characters of wrapping.
INSTANTIATE_TEST_SUITE_P(
    Prefs, CorruptText,
    ::testing::Values(CorruptCase{"Truncated", R"({"skor": 12, "hangi)", "not valid JSON"},
                      CorruptCase{"Empty", "", "is empty"},
                      CorruptCase{"NotAnObject", "[1, 2]", "not a JSON object"},
                      CorruptCase{"TooDeep", "{\"a\":" + std::string(200, '[') + std::string(200, ']') + "}",
                                  "nests deeper"},
                      CorruptCase{"TooLarge", "{\"a\":\"" + std::string(1u << 20, 'x') + "\"}", "larger than 1 MiB"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextStoragePrefsTest, BadTextThatCannotBeKeptAsideIsNeverSavedOver) {
  storage.texts[kKey] = "not json";
  storage.writeFails = true;
  auto store = open();
  // Writes work again from here, yet this store keeps refusing to save, because setting the bad
  // text aside failed while it opened.
  storage.writeFails = false;
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("will not save over it"), std::string::npos) << warnings[0];

  store->setInt("skor", 1);
  EXPECT_FALSE(store->saveIfDirty());
  EXPECT_FALSE(store->saveIfDirty());
  EXPECT_EQ(storage.texts[kKey], "not json");
  EXPECT_EQ(warnings.size(), 2u);
  EXPECT_EQ(store->getInt("skor", 0), 1);
}

TEST_F(TextStoragePrefsTest, FailedWritesWarnOnceAndKeepTheRecords) {
  auto store = open();
  storage.writeFails = true;
  store->setInt("skor", 7);
  EXPECT_FALSE(store->saveIfDirty());
  store->setInt("skor", 8);
  EXPECT_FALSE(store->saveIfDirty());
  // Opening with no text under the key warns of nothing, unlike opening an empty text, so the one
  // warning comes from the two failed saves.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("QuotaExceededError"), std::string::npos) << warnings[0];
  EXPECT_TRUE(store->dirty());

  storage.writeFails = false;
  EXPECT_TRUE(store->saveIfDirty());
  EXPECT_EQ(Json::parse(storage.texts[kKey])["skor"], 8);
}

TEST_F(TextStoragePrefsTest, UnreadableStorageIsPlayedInMemoryAndNeverWrittenOver) {
  storage.texts[kKey] = R"({"skor": 40})";
  storage.readFails = true;
  auto store = open();
  EXPECT_EQ(warnings.size(), 1u);
  EXPECT_FALSE(store->has("skor"));
  store->setInt("skor", 2);
  // Writes would succeed here; the save is refused because the store never saw the text it would
  // replace.
  EXPECT_FALSE(store->saveIfDirty());
  EXPECT_EQ(store->getInt("skor", 0), 2);
  EXPECT_EQ(storage.texts[kKey], R"({"skor": 40})");
}

}  // namespace
}  // namespace game
