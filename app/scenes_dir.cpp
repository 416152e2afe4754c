/*
 * Finds the running binary's path and derives the scenes folder from it; an unreadable path
 * becomes an empty one, which selects the compiled-in folder.
 */
#include "app/scenes_dir.h"

#include <system_error>

#include "session/options.h"

namespace game {

std::string defaultScenesDir(const std::filesystem::path& executable) {
  // For /usr/bin/tapsum, two steps up give /usr, hence /usr/share/tapsum/scenes.
  const std::filesystem::path installed = executable.parent_path().parent_path() / "share" / "tapsum" / "scenes";
  std::error_code ec;
  if (!executable.empty() && std::filesystem::is_regular_file(installed / "settings.json", ec)) {
    return installed.string();
  }
  return TAPSUM_SCENES_DIR;
}

std::string defaultScenesDir() {
  std::error_code ec;
  // Linux names the running binary here, wherever it was started from.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return defaultScenesDir(ec ? std::filesystem::path() : self);
}

}  // namespace game
