#pragma once
// The game's own shared modules (the window, the media decoders, the ad
// servers' HTTP client): each is loaded the first time it is needed, so a
// run that never needs one never maps its libraries. A module lies beside
// the binary (the build tree) or under <prefix>/lib/tapsum (installed), and
// stays loaded for the rest of the process.
#include <string>
#include <string_view>

#include "platform/result.h"

namespace game {

// Where `fileName` is looked for: beside the binary, then the installed
// place; the first that exists, else the first.
std::string modulePath(std::string_view fileName);

// The address of `entry` in the module `fileName`, loading it if it is not
// yet. A failure names the file and what the dynamic loader said.
Result<void*> loadModuleEntry(std::string_view fileName, const char* entry);

}  // namespace game
