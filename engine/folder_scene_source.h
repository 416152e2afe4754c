#pragma once
// Scene files read from a folder on disk, as the desktop game has them.
#include <filesystem>

#include "engine/scene_source.h"

namespace game {

class FolderSceneSource final : public SceneSource {
 public:
  explicit FolderSceneSource(std::filesystem::path dir) : dir_(std::move(dir)) {}

  std::string shown(std::string_view file) const override;
  std::string where() const override { return dir_.string(); }
  bool has(std::string_view file) const override;
  SceneFileText read(std::string_view file, std::size_t maxBytes) const override;
  std::vector<std::string> list(std::string_view folder, std::string_view extension) const override;

 private:
  std::filesystem::path dir_;
};

// The text of the file at `path`, as FolderSceneSource reads one.
SceneFileText readFileText(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace game
