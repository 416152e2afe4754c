#pragma once
// Programs timed in turns: each round starts every one of them once, so the
// load of a shared machine falls on all alike, and the ratio of their times
// means what it says. Each program's benchmark reports its own times from
// the same rounds: the first to run takes them, the others replay them (and
// take more rounds of their own only when they ask for more iterations).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bench {

class InTurns {
 public:
  // One start of a program: its seconds, or nullopt with `why` said.
  using Start = std::function<std::optional<double>(std::string& why)>;
  explicit InTurns(std::vector<Start> programs) : programs_(std::move(programs)), seconds_(programs_.size()) {}

  // Times program `index` over the state's iterations; the first program's
  // benchmark starts the rounds afresh.
  void time(benchmark::State& state, std::size_t index) {
    if (index == 0) {
      for (auto& times : seconds_) times.clear();
    }
    std::size_t i = 0;
    for (auto _ : state) {
      if (i == seconds_[index].size() && !round(state)) return;
      state.SetIterationTime(seconds_[index][i++]);
    }
  }

 private:
  bool round(benchmark::State& state) {
    std::vector<double> times;
    std::string why;
    for (const Start& start : programs_) {
      std::optional<double> seconds = start(why);
      if (!seconds) {
        state.SkipWithError(why.c_str());
        return false;
      }
      times.push_back(*seconds);
    }
    for (std::size_t p = 0; p < times.size(); ++p) seconds_[p].push_back(times[p]);
    return true;
  }

  std::vector<Start> programs_;
  std::vector<std::vector<double>> seconds_;
};

}  // namespace bench
