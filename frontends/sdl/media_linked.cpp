// The decoders linked in, for the tests and tools that link the window's
// code directly.
#include "frontends/sdl/media_decoders.h"

namespace game {

Result<MediaDecoders*> mediaDecoders() { return tapsum_media_decoders(); }

}  // namespace game
