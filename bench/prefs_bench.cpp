// The player's records: the per-frame write that changes nothing, and the
// save a real change costs: the lock, the file read back and merged, and
// the atomic write (temp file, fsync, rename, folder fsync). The save's goal
// is the disk's own cost of that write, measured in the same run, plus a
// fifth.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "bench_session.h"
#include "platform/record_keys.h"
#include "platform/warnings.h"
#include "records/prefs_file.h"
#include "records/records_store.h"

namespace {

namespace records = game::records;

struct Unheard final : game::Warnings {
  void warn(std::string_view) override {}
} unheard;

game::RecordsStore openFile(const bench::ScratchDir& data) {
  return game::RecordsStore(std::make_unique<game::PrefsFile>(data.path() / "prefs.json"), records::kAll, unheard);
}

// A player's file: the six records and a few keys of an older version.
void fill(game::RecordsStore& store) {
  store.setInt(records::kMuted.name, 1);
  store.setText(records::kTierRecord.name, "Scenes/SoHardScene 1");
  store.setInt(records::kEasyScore.name, 120);
  store.setInt(records::kMediumScore.name, 45);
  store.setInt(records::kHardScore.name, 12);
  store.setInt(records::kSoHardScore.name, 3);
  store.setText("eski_surum_notu", "kept from an older version");
}

// The store on a player's file, saved, so writes of the same values change
// nothing.
struct SavedPlayer {
  bench::ScratchDir data;
  game::RecordsStore store = openFile(data);
  SavedPlayer() {
    fill(store);
    store.saveIfDirty();
  }
};

void BM_PrefsUnchangedWrite(benchmark::State& state) {
  SavedPlayer player;
  game::RecordsStore& store = player.store;
  const std::string_view tier = "Scenes/SoHardScene 1";
  long long before = bench::allocations.load();
  for (auto _ : state) {
    store.setText(records::kTierRecord.name, tier);
    benchmark::ClobberMemory();
  }
  bench::reportAllocations(state, before);
  if (store.dirty()) state.SkipWithError("an unchanged write dirtied the store");
  state.SetLabel("goal 20ns 0alloc");
}
BENCHMARK(BM_PrefsUnchangedWrite);

void BM_PrefsUnchangedIntWrite(benchmark::State& state) {
  SavedPlayer player;
  game::RecordsStore& store = player.store;
  long long before = bench::allocations.load();
  for (auto _ : state) {
    store.setInt(records::kEasyScore.name, 120);
    benchmark::ClobberMemory();
  }
  bench::reportAllocations(state, before);
  state.SetLabel("goal 20ns 0alloc");
}
BENCHMARK(BM_PrefsUnchangedIntWrite);

// What the disk alone costs for one durable save: a file of the same size
// written, flushed and renamed, and its folder flushed, without the store.
// The save cannot beat this; on a virtual disk it sets the pace.
bool flushFloor(const bench::ScratchDir& data, const std::string& text) {
  const std::string tmp = (data.path() / "floor.tmp").string();
  const std::string file = (data.path() / "floor.json").string();
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  ok = ok && ::rename(tmp.c_str(), file.c_str()) == 0;
  int dir = ::open(data.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ok = ok && dir >= 0 && ::fsync(dir) == 0;
  if (dir >= 0) ::close(dir);
  return ok;
}

// A real change's save (the lock, the file read back and merged, the
// atomic write) and the floor, taken in turns so both meet the same load of
// a shared disk; each benchmark below times one of the two.
void saveAndFloorInTurns(benchmark::State& state, bool timeTheSave) {
  bench::ScratchDir data, floorData;
  game::RecordsStore store = openFile(data);
  fill(store);
  const std::string text(store.text().size(), 'x');
  std::int32_t score = 0;
  using Clock = std::chrono::steady_clock;
  std::vector<double> seconds;
  for (auto _ : state) {
    const auto start = Clock::now();
    store.setInt(records::kEasyScore.name, ++score);
    if (!store.saveIfDirty()) state.SkipWithError("save failed");
    const auto saved = Clock::now();
    if (!flushFloor(floorData, text)) state.SkipWithError("the scratch folder refused a write");
    const auto floored = Clock::now();
    seconds.push_back(std::chrono::duration<double>(timeTheSave ? saved - start : floored - saved).count());
    state.SetIterationTime(seconds.back());
  }
  // A shared disk stalls now and then; the median shows the usual cost.
  if (seconds.empty()) return;
  std::nth_element(seconds.begin(), seconds.begin() + seconds.size() / 2, seconds.end());
  state.counters["median_us"] = seconds[seconds.size() / 2] * 1e6;
}

void BM_PrefsAtomicSave(benchmark::State& state) {
  saveAndFloorInTurns(state, true);
  state.SetLabel("goal 1.2x BM_DiskFlushFloor");
}
BENCHMARK(BM_PrefsAtomicSave)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_DiskFlushFloor(benchmark::State& state) { saveAndFloorInTurns(state, false); }
BENCHMARK(BM_DiskFlushFloor)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
