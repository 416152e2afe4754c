#pragma once
// Where the game reads its scenes unless --scenes-dir says otherwise.
#include <filesystem>
#include <string>

namespace game {

// Beside an installed binary (<prefix>/bin/tapsum): <prefix>/share/tapsum/scenes,
// when it holds the scenes' settings.json; otherwise, as in the build tree,
// the folder compiled in (the source tree's scenes).
std::string defaultScenesDir(const std::filesystem::path& executable);

// The same for this running binary.
std::string defaultScenesDir();

}  // namespace game
