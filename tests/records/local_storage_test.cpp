// What only local storage does: a browser that refuses to read it.
#include "records/local_storage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/record_keys.h"
#include "records/records_store.h"
#include "support/collected_warnings.h"
#include "support/map_storage.h"

namespace game {
namespace {

using testing::CollectedWarnings;

TEST(LocalStorage, UnreadableStorageIsPlayedInMemoryAndNeverWrittenOver) {
  testing::MapStorage map;
  map.texts["tapsum.prefs"] = R"({"skor": 40})";
  // The record exists but reading it fails, so the store cannot know what it would be overwriting.
  // This must be set before the store is built, because the warning is expected straight after
  // construction.
  map.readFails = true;
  CollectedWarnings warnings;
  RecordsStore store(std::make_unique<LocalStorage>(map, "tapsum.prefs"), records::kAll, warnings);
  ASSERT_EQ(warnings.lines.size(), 1u);
  EXPECT_EQ(warnings.lines[0],
            "warning: stored preferences tapsum.prefs could not be read; started from defaults and will not save");
  EXPECT_FALSE(store.has("skor"));

  // The change lives in memory only: the store answers 2 while the stored text keeps its 40, and
  // the save reports failure.
  store.setInt("skor", 2);
  EXPECT_FALSE(store.saveIfDirty());
  EXPECT_EQ(store.getInt("skor", 0), 2);
  EXPECT_EQ(map.texts["tapsum.prefs"], R"({"skor": 40})");
  EXPECT_EQ(map.texts.size(), 1u) << "nothing kept aside: there was nothing to keep";
}

}  // namespace
}  // namespace game
