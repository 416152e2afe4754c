#pragma once
// Local storage as the page sees it: a map of texts that can refuse reads
// and writes, for the records kept in memory.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "records/local_storage.h"

namespace game::testing {

class MapStorage final : public LocalStorage::Texts {
 public:
  Result<std::optional<std::string>> get(std::string_view key) override {
    if (readFails) return fail("could not be read");
    auto it = texts.find(std::string(key));
    if (it == texts.end()) return std::optional<std::string>();
    return std::optional<std::string>(it->second);
  }
  Result<void> set(std::string_view key, std::string_view text) override {
    if (writeFails) return fail("QuotaExceededError");
    texts[std::string(key)] = std::string(text);
    return {};
  }
  bool has(std::string_view key) override { return texts.count(std::string(key)) != 0; }
  void remove(std::string_view key) override { texts.erase(std::string(key)); }
  std::int64_t now() override { return 1700000000; }

  std::map<std::string, std::string> texts;
  bool readFails = false;
  bool writeFails = false;
};

}  // namespace game::testing
