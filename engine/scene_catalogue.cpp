#include "engine/scene_catalogue.h"

#include <algorithm>

#include "engine/scene_file.h"

namespace game {

SceneCatalogue::SceneCatalogue(std::filesystem::path dir) : dir_(std::move(dir)) {}

Result<const SceneTemplate*> SceneCatalogue::get(std::string_view scenePath) {
  if (auto it = cache_.find(scenePath); it != cache_.end()) return it->second.get();
  Result<SceneTemplate> read = readSceneFile(dir_, scenePath, &pieces_);
  if (!read) return fail(read.error());
  auto scene = std::make_unique<SceneTemplate>(std::move(read).value());
  return cache_.emplace(std::string(scenePath), std::move(scene)).first->second.get();
}

std::vector<std::string> SceneCatalogue::scenePaths() const {
  std::vector<std::string> paths;
  std::error_code ec;
  auto root = dir_ / "Scenes";
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file() && it->path().extension() == ".json") {
      auto relative = std::filesystem::relative(it->path(), dir_, ec).replace_extension();
      paths.push_back(relative.generic_string());
    }
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

}  // namespace game
