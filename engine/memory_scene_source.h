#pragma once
// Scene files held in memory: the browser page's copy, compiled into it.
#include <span>
#include <string_view>

#include "engine/scene_source.h"

namespace game {

class MemorySceneSource final : public SceneSource {
 public:
  struct File {
    std::string_view name;  // from the scenes folder's root: "Scenes/Menu.json"
    std::string_view text;
  };
  // `files` must outlive the source; a compiled-in table does.
  explicit MemorySceneSource(std::span<const File> files) : files_(files) {}

  std::string shown(std::string_view file) const override { return "scenes/" + std::string(file); }
  std::string where() const override { return "scenes"; }
  bool has(std::string_view file) const override { return find(file) != nullptr; }
  SceneFileText read(std::string_view file, std::size_t maxBytes) const override;
  std::vector<std::string> list(std::string_view folder, std::string_view extension) const override;

 private:
  const File* find(std::string_view name) const;
  std::span<const File> files_;
};

}  // namespace game
