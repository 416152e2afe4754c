/*
 * Builds the whole PNG in memory, then writes it out under a temporary name and renames it. The
 * rows are joined and compressed in one go, and each chunk is framed with its length and checksum
 * by the helpers. Failures come back as a message in the result.
 */
#include "frontends/sdl/png_file.h"

#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <system_error>
#include <vector>

namespace game {

namespace {

// PNG numbers are big-endian: 360 becomes the bytes 0, 0, 1, 104.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 24));
  out.push_back(static_cast<std::uint8_t>(v >> 16));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

// The length counts the data alone, while the checksum covers the type and the data, hence `start`
// after the length.
void chunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data) {
  put32(out, static_cast<std::uint32_t>(data.size()));
  std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
  put32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

Result<void> writePng(const std::filesystem::path& file, int width, int height, std::span<const std::uint8_t> rgba) {
  // Widening the width first makes the product a size_t one, so it does not overflow an int. The
  // check also keeps the subspan of each row in range.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
    return fail("the image has no pixels or the wrong number of them");
  }
  // Each row starts with its filter type, 0: the bytes as they are.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> raw;
  raw.reserve((row + 1) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    auto line = rgba.subspan(static_cast<std::size_t>(y) * row, row);
    raw.insert(raw.end(), line.begin(), line.end());
  }
  // Goes in as the room in `packed`, the worst case for this input, and comes out as the bytes
  // used; the resize cuts off the rest.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) {
    return fail("cannot compress the image");
  }
  packed.resize(packedSize);

  std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<std::uint8_t> header;
  put32(header, static_cast<std::uint32_t>(width));
  put32(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter set, no interlace
  // The order is fixed by the format: IHDR first, IEND last.
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", packed);
  chunk(png, "IEND", {});

  std::filesystem::path temp = file;
  // Beside the target, so the rename stays within one directory and need not copy between file
  // systems.
  temp += ".part";
  {
    // The block ends the stream's life, which flushes and closes the file before it is renamed.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return fail("cannot write " + temp.string());
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out) return fail("cannot write " + temp.string());
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    // This reuses `ec`, so the rename's own error is gone afterwards; the message names only the
    // file.
    std::filesystem::remove(temp, ec);
    return fail("cannot write " + file.string());
  }
  return {};
}

}  // namespace game
