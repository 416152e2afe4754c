#pragma once
// Writes 8-bit RGBA pixels as a PNG file: one IDAT of zlib-compressed rows,
// no filters, which every image viewer reads.
#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/result.h"

namespace game {

// `rgba` holds height rows of width pixels, 4 bytes each, top row first.
// A failure says what could not be done. Writes through a temporary file,
// so a failed write never leaves half an image under the name.
Result<void> writePng(const std::filesystem::path& file, int width, int height, std::span<const std::uint8_t> rgba);

}  // namespace game
