#pragma once
// The records in the browser: all of them as one JSON text under one key of
// the page's local storage, with the file's rules. A stored text that cannot
// be used is copied aside under `<key>.bad-<time>` and removed. Tabs of one
// page share the storage and browsers offer no lock between them: a save
// reads, merges and writes in one go, and a tab hears of another's save
// through the page's storage event (RecordsStore::refresh).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "records/records_storage.h"

namespace game {

class LocalStorage final : public RecordsStorage {
 public:
  // Key-value texts as the page's local storage holds them (the browser's
  // own, or a map in the tests). Every call may fail: storage switched off,
  // full, refused in private mode.
  class Texts {
   public:
    virtual ~Texts() = default;
    // The text under `key`, nullopt when there is none, or failed: "could
    // not be read".
    virtual Result<std::optional<std::string>> get(std::string_view key) = 0;
    virtual Result<void> set(std::string_view key, std::string_view text) = 0;
    virtual bool has(std::string_view key) = 0;
    virtual void remove(std::string_view key) = 0;
    // Seconds since the epoch, for naming a text kept aside.
    virtual std::int64_t now() = 0;
  };

  // `texts` must outlive the storage.
  LocalStorage(Texts& texts, std::string key) : texts_(texts), key_(std::move(key)) {}

  const std::string& where() const override { return key_; }
  std::string title() const override { return "stored preferences " + key_; }
  Result<Stored> read() override;
  Result<void> write(std::string_view text) override { return texts_.set(key_, text); }
  Result<void> lock() override { return {}; }
  void unlock() override {}
  PutAside putAside(const Stored& copy) override;

 private:
  Texts& texts_;
  std::string key_;
};

}  // namespace game
