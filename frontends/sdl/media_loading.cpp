// The decoders from their module, for the game's window.
#include "frontends/sdl/media_decoders.h"
#include "platform/loadable_module.h"

namespace game {

Result<MediaDecoders*> mediaDecoders() {
  // Loaded once: a module that cannot load will not on a second try either.
  static const Result<MediaDecoders*> loaded = []() -> Result<MediaDecoders*> {
    auto entry = loadModuleEntry(kMediaModuleFile, kMediaModuleEntry);
    if (!entry) return fail(entry.error());
    return reinterpret_cast<GetMediaDecoders>(*entry)();
  }();
  return loaded;
}

}  // namespace game
