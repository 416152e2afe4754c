/*
 * Hands out scene templates by path, reading each file once and keeping the result together with
 * the pieces it included.
 */
#include "engine/scene_catalogue.h"

#include <algorithm>

#include "engine/folder_scene_source.h"
#include "engine/scene_file.h"

namespace game {

SceneCatalogue::SceneCatalogue(std::filesystem::path dir)
    : SceneCatalogue(std::make_unique<FolderSceneSource>(std::move(dir))) {}

SceneCatalogue::SceneCatalogue(std::unique_ptr<SceneSource> source) : source_(std::move(source)) {}

Result<const SceneTemplate*> SceneCatalogue::get(std::string_view scenePath) {
  if (auto it = cache_.find(scenePath); it != cache_.end()) return it->second.get();
  // A failure returns before anything is stored in cache_, while pieces read successfully on the
  // way stay in pieces_.
  Result<SceneTemplate> read = readSceneFile(*source_, scenePath, &pieces_);
  if (!read) return fail(read.error());
  auto scene = std::make_unique<SceneTemplate>(std::move(read).value());
  return cache_.emplace(std::string(scenePath), std::move(scene)).first->second.get();
}

std::vector<std::string> SceneCatalogue::scenePaths() const {
  constexpr std::string_view kExtension = ".json";
  std::vector<std::string> paths = source_->list("Scenes", kExtension);
  // Cuts the ending off each listed path: "Scenes/Main.json", 16 characters, becomes
  // "Scenes/Main", 11, the form get takes.
  for (std::string& path : paths) path.resize(path.size() - kExtension.size());
  std::sort(paths.begin(), paths.end());
  return paths;
}

}  // namespace game
