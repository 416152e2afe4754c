#pragma once
// The scene files: read once, checked, and kept as templates.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene_file.h"
#include "engine/scene_source.h"
#include "engine/scene_template.h"
#include "platform/result.h"

namespace game {

class SceneCatalogue {
 public:
  // The scenes in the folder `dir`.
  explicit SceneCatalogue(std::filesystem::path dir);
  explicit SceneCatalogue(std::unique_ptr<SceneSource> source);

  // The template of the scene at `scenePath`, read on first use, or why a
  // missing or broken file gives none. A broken file is read again at the
  // next call.
  Result<const SceneTemplate*> get(std::string_view scenePath);
  // Every scene path the source holds under "Scenes/", sorted.
  std::vector<std::string> scenePaths() const;
  const SceneSource& source() const { return *source_; }

 private:
  std::unique_ptr<SceneSource> source_;
  std::map<std::string, std::unique_ptr<SceneTemplate>, std::less<>> cache_;
  PieceCache pieces_;  // most pieces are shared by many scenes
};

}  // namespace game
