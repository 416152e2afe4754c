#pragma once
// The browser's window.localStorage (Emscripten only). Every call survives a
// browser that refuses storage (private mode, full).
#include "records/local_storage.h"

namespace game {

class BrowserTexts final : public LocalStorage::Texts {
 public:
  Result<std::optional<std::string>> get(std::string_view key) override;
  Result<void> set(std::string_view key, std::string_view text) override;
  bool has(std::string_view key) override;
  void remove(std::string_view key) override;
  std::int64_t now() override;
};

}  // namespace game
