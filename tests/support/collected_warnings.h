#pragma once
// Warnings kept as lines, for a test to read.
#include <string>
#include <string_view>
#include <vector>

#include "platform/warnings.h"

namespace game::testing {

struct CollectedWarnings final : Warnings {
  void warn(std::string_view message) override { lines.emplace_back(message); }
  std::vector<std::string> lines;
};

}  // namespace game::testing
