// The player's prefs file as the game reads it at launch: any bytes must give
// either a usable set of records, or one warning with the file kept aside
// byte for byte and the game on its defaults. What the game then writes must
// read back as the same records.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/record_keys.h"
#include "platform/warnings.h"
#include "records/local_storage.h"
#include "records/prefs_file.h"
#include "records/records_store.h"
#include "support/map_storage.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using game::records::kAll;

void check(bool ok) {
  if (!ok) __builtin_trap();
}

struct CountedWarnings final : game::Warnings {
  int count = 0;
  void warn(std::string_view) override { ++count; }
};

std::unique_ptr<game::RecordsStore> openText(game::testing::MapStorage& map, game::Warnings& warnings) {
  return std::make_unique<game::RecordsStore>(std::make_unique<game::LocalStorage>(map, "tapsum.prefs"), kAll,
                                              warnings);
}

// The file store on the bytes: the reader, its size cap and the put-aside.
void readAsFile(std::string_view bytes) {
  static const game::testing::TempDir dir;
  const fs::path file = dir / "prefs.json";
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  CountedWarnings warned;
  {
    game::RecordsStore store(std::make_unique<game::PrefsFile>(file), kAll, warned);
    check(warned.count <= 1);
    check(!store.dirty());
    if (warned.count == 1) {
      for (const auto& k : kAll) check(!store.has(k.name));
    }
  }
  std::vector<fs::path> aside;
  // The lock a put-aside takes stays beside the file.
  const fs::path lock = dir / "prefs.json.lock";
  for (const auto& e : fs::directory_iterator(dir.path())) {
    if (e.path() != file && e.path() != lock) aside.push_back(e.path());
  }
  if (warned.count == 0) {
    check(aside.empty() && game::testing::readFile(file) == bytes);
  } else {
    check(aside.size() == 1 && !fs::exists(file) && game::testing::readFile(aside[0]) == bytes);
    fs::remove(aside[0]);
  }
}

// The records on the bytes, then the round trip of what a save writes.
void readAsRecords(std::string_view bytes) {
  game::testing::MapStorage map;
  map.texts["tapsum.prefs"] = std::string(bytes);
  CountedWarnings warned;
  auto first = openText(map, warned);
  if (warned.count != 0) {
    for (const auto& k : kAll) check(!first->has(k.name));
    return;
  }
  const std::string saved = first->text();
  map.texts["tapsum.prefs"] = saved;
  auto second = openText(map, warned);
  check(warned.count == 0);
  check(second->text() == saved);
  for (const auto& k : kAll) {
    check(first->has(k.name) == second->has(k.name));
    check(first->describe(k.name) == second->describe(k.name));
    check(first->getInt(k.name, -7) == second->getInt(k.name, -7));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  readAsRecords(bytes);
  readAsFile(bytes);
  return 0;
}
