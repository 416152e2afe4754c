/*
 * Answers scene lookups by scanning a table of names and texts; the first entry wins if a name
 * occurs twice, and read() returns a copy of its text.
 */
#include "engine/memory_scene_source.h"

namespace game {

const MemorySceneSource::File* MemorySceneSource::find(std::string_view name) const {
  for (const File& f : files_) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

SceneFileText MemorySceneSource::read(std::string_view file, std::size_t maxBytes) const {
  using Status = SceneFileText::Status;
  const File* f = find(file);
  if (f == nullptr) return {.status = Status::Missing, .text = {}, .detail = {}};
  if (f->text.size() > maxBytes) return {.status = Status::TooLarge, .text = {}, .detail = {}};
  return {.status = Status::Ok, .text = std::string(f->text), .detail = {}};
}

std::vector<std::string> MemorySceneSource::list(std::string_view folder, std::string_view extension) const {
  std::vector<std::string> names;
  for (const File& f : files_) {
    // The size test keeps the index in range, and the slash test stops "Scenes" from matching
    // "ScenesOld/A.json"; "Scenes/Menu.json" has its slash at index 6 and passes.
    if (f.name.size() > folder.size() && f.name.starts_with(folder) && f.name[folder.size()] == '/' &&
        f.name.ends_with(extension)) {
      names.emplace_back(f.name);
    }
  }
  return names;
}

}  // namespace game
