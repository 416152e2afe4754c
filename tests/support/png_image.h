/*
 * Turns a PNG file into plain RGBA bytes, top row first, for reading single pixels. readPng walks
 * the chunks for the size and the packed data, inflates that in one go and strips each row's
 * filter byte; a check that fails on the way gives back an empty image.
 */
#pragma once
// Reads back the game's own screenshots (8-bit RGBA, unfiltered rows) so a
// test can look at regions of the picture.
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace game::testing {

struct Pixel {
  int r = 0, g = 0, b = 0, a = 0;
};

struct PngImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;

  // Does no range check: x and y must lie inside the picture. At width 320, (10, 2) starts at byte
  // (2 * 320 + 10) * 4 = 2600.
  Pixel at(int x, int y) const {
    const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
  }
};

// Big-endian, as PNG stores numbers: bytes 0, 0, 1, 64 give 320. The unsigned char casts keep
// bytes above 127 from being sign-extended.
inline std::uint32_t be32(const std::string& s, std::size_t at) {
  return (std::uint32_t{static_cast<unsigned char>(s[at])} << 24) |
         (std::uint32_t{static_cast<unsigned char>(s[at + 1])} << 16) |
         (std::uint32_t{static_cast<unsigned char>(s[at + 2])} << 8) | static_cast<unsigned char>(s[at + 3]);
}

// Empty (width 0) when the file is not a PNG of that kind.
inline PngImage readPng(const std::filesystem::path& file) {
  PngImage image;
  std::string data = readFile(file);
  if (data.size() < 8 || data.compare(1, 3, "PNG") != 0) return image;
  std::string packed;
  for (std::size_t at = 8; at + 8 <= data.size();) {
    std::uint32_t length = be32(data, at);
    std::string type = data.substr(at + 4, 4);
    // A chunk is 12 bytes besides its data: length, type and checksum, 4 each.
    if (at + 12 + length > data.size()) return {};
    if (type == "IHDR") {
      image.width = static_cast<int>(be32(data, at + 8));
      image.height = static_cast<int>(be32(data, at + 12));
      if (data[at + 16] != 8 || data[at + 17] != 6) return {};
    } else if (type == "IDAT") {
      // The chunks together hold one zlib stream, so they are joined before inflating.
      packed += data.substr(at + 8, length);
    }
    at += 12 + length;
  }
  std::size_t row = static_cast<std::size_t>(image.width) * 4;
  // Each row has one filter byte in front: a 2x2 picture needs (8 + 1) * 2 = 18 bytes.
  std::vector<std::uint8_t> raw((row + 1) * static_cast<std::size_t>(image.height));
  uLongf size = static_cast<uLongf>(raw.size());
  if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(packed.data()), static_cast<uLong>(packed.size())) !=
          Z_OK ||
      size != raw.size()) {
    return {};
  }
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* line = raw.data() + static_cast<std::size_t>(y) * (row + 1);
    if (line[0] != 0) return {};
    image.rgba.insert(image.rgba.end(), line + 1, line + 1 + row);
  }
  return image;
}

}  // namespace game::testing
