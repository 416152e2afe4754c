#pragma once
// The key-value preference store the game keeps its records in (their keys
// are in platform/record_keys.h). Records survive scene changes and
// relaunches; writes are seen by every later read.
#include <cstdint>
#include <string_view>

namespace game {

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;

  // The stored integer, or `fallback` when the key holds no integer record.
  virtual std::int32_t getInt(std::string_view key, std::int32_t fallback) const = 0;
  std::int32_t getInt(std::string_view key) const { return getInt(key, 0); }
  // Whether a record exists under the key, whatever its value: presence is
  // what counts, as for the tier record.
  virtual bool has(std::string_view key) const = 0;
  // Create or replace a record. Writing the value already stored is cheap and
  // changes nothing, so a record may be written every frame.
  virtual void setInt(std::string_view key, std::int32_t value) = 0;
  virtual void setText(std::string_view key, std::string_view value) = 0;
};

}  // namespace game
