#pragma once
// Local storage as the page sees it: a map of texts that can refuse reads
// and writes, for the records kept in memory.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "records/text_storage_prefs.h"

namespace game::testing {

class MapStorage final : public TextStorage {
 public:
  Read read(std::string_view key, std::string& out) override {
    if (readFails) return Read::Failed;
    auto it = texts.find(std::string(key));
    if (it == texts.end()) return Read::Missing;
    out = it->second;
    return Read::Found;
  }
  std::string write(std::string_view key, std::string_view text) override {
    if (writeFails) return "QuotaExceededError";
    texts[std::string(key)] = std::string(text);
    ++writes;
    return {};
  }
  bool exists(std::string_view key) override { return texts.count(std::string(key)) != 0; }
  void remove(std::string_view key) override { texts.erase(std::string(key)); }
  std::int64_t now() override { return 1700000000; }

  std::map<std::string, std::string> texts;
  bool readFails = false;
  bool writeFails = false;
  int writes = 0;
};

}  // namespace game::testing
