/*
 * Builds the folder scene source and the file records storage from the options. A given dataDir
 * wins over defaultDataDir(), and the records go to prefs.json inside it.
 */
#include "session/default_services.h"

#include "engine/folder_scene_source.h"
#include "records/prefs_file.h"

namespace game {

std::unique_ptr<SceneSource> defaultSceneSource(const Options& options) {
  return std::make_unique<FolderSceneSource>(options.scenesDir);
}

std::unique_ptr<RecordsStorage> defaultRecordsStorage(const Options& options) {
  std::filesystem::path dir = options.dataDir ? std::filesystem::path(*options.dataDir) : defaultDataDir();
  return std::make_unique<PrefsFile>(dir / "prefs.json");
}

}  // namespace game
