// The player's prefs file as the game reads it at launch: any bytes must give
// either a usable set of records, or one warning with the file kept aside
// byte for byte and the game on its defaults. What the game then writes must
// read back as the same records.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "session/game_session.h"
#include "records/prefs_records.h"
#include "records/prefs_store.h"
#include "game/shell/records.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

void check(bool ok) {
  if (!ok) __builtin_trap();
}

// The file store on the bytes: the reader, its size cap and the put-aside.
void readAsFile(std::string_view bytes) {
  static const game::testing::TempDir dir;
  const fs::path file = dir / "prefs.json";
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  int warnings = 0;
  {
    game::PrefsFileStore store(file, game::recordKeys(), [&](std::string_view) { ++warnings; });
    check(warnings <= 1);
    check(!store.dirty());
    if (warnings == 1) {
      for (const auto& k : game::recordKeys()) check(!store.has(k.key));
    }
  }
  std::vector<fs::path> aside;
  for (const auto& e : fs::directory_iterator(dir.path())) {
    if (e.path() != file) aside.push_back(e.path());
  }
  if (warnings == 0) {
    check(aside.empty() && game::testing::readFile(file) == bytes);
  } else {
    check(aside.size() == 1 && !fs::exists(file) && game::testing::readFile(aside[0]) == bytes);
    fs::remove(aside[0]);
  }
}

// The records on the bytes, then the round trip of what a save writes.
void readAsRecords(std::string_view bytes) {
  game::PrefsRecords first(game::recordKeys());
  if (first.parse(bytes)) {
    for (const auto& k : game::recordKeys()) check(!first.has(k.key));
    return;
  }
  const std::string saved = first.serialise();
  game::PrefsRecords second(game::recordKeys());
  check(!second.parse(saved));
  check(second.serialise() == saved);
  for (const auto& k : game::recordKeys()) {
    check(first.has(k.key) == second.has(k.key));
    check(first.describe(k.key) == second.describe(k.key));
    check(first.getInt(k.key, -7) == second.getInt(k.key, -7));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  readAsRecords(bytes);
  readAsFile(bytes);
  return 0;
}
