/*
 * Serves scene files from one root folder on disk. read() joins the name to that root and leaves
 * the work to readFileText(), which reports a failure as a status. list() gives names relative to
 * the same root, the form has() and read() take.
 */
#include "engine/folder_scene_source.h"

#include <cstdio>
#include <memory>

namespace game {

SceneFileText readFileText(const std::filesystem::path& path, std::size_t maxBytes) {
  using Status = SceneFileText::Status;
  std::error_code ec;
  // A folder, or a path that cannot be queried, counts as Missing too.
  if (!std::filesystem::is_regular_file(path, ec)) return {.status = Status::Missing, .text = {}, .detail = {}};
  auto size = std::filesystem::file_size(path, ec);
  if (ec) return {.status = Status::CannotSize, .text = {}, .detail = ec.message()};
  if (size > maxBytes) return {.status = Status::TooLarge, .text = {}, .detail = {}};
  // C stdio rather than a stream: the browser build links no iostreams.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!in) return {.status = Status::CannotOpen, .text = {}, .detail = {}};
  SceneFileText read{.status = Status::Ok, .text = std::string(static_cast<std::size_t>(size), '\0'), .detail = {}};
  // The buffer has the size measured above, so a file that shrank since then fails here, while an
  // empty one compares 0 with 0 and is Ok.
  if (std::fread(read.text.data(), 1, read.text.size(), in.get()) != read.text.size()) {
    return {.status = Status::CannotRead, .text = {}, .detail = {}};
  }
  return read;
}

std::string FolderSceneSource::shown(std::string_view file) const { return (dir_ / file).string(); }

bool FolderSceneSource::has(std::string_view file) const {
  std::error_code ec;
  return std::filesystem::is_regular_file(dir_ / file, ec);
}

SceneFileText FolderSceneSource::read(std::string_view file, std::size_t maxBytes) const {
  return readFileText(dir_ / file, maxBytes);
}

std::vector<std::string> FolderSceneSource::list(std::string_view folder, std::string_view extension) const {
  std::vector<std::string> files;
  std::error_code ec;
  // A folder that cannot be opened gives an empty list; an error during a step ends the walk and
  // keeps the names found so far.
  for (auto it = std::filesystem::recursive_directory_iterator(dir_ / folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file() && it->path().extension() == extension) {
      // Lexically: the walk's paths start with dir_, and relative() would
      // resolve every part of both through the file system.
      files.push_back(it->path().lexically_relative(dir_).generic_string());
    }
  }
  return files;
}

}  // namespace game
