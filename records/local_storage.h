#pragma once
// The browser's local storage as a text storage for the preference store.
// Every call survives a browser that refuses storage (private mode, full).
#include "records/text_storage_prefs.h"

namespace game {

class LocalStorage final : public TextStorage {
 public:
  Read read(std::string_view key, std::string& out) override;
  std::string write(std::string_view key, std::string_view text) override;
  bool exists(std::string_view key) override;
  void remove(std::string_view key) override;
  std::int64_t now() override;
};

}  // namespace game
