#include "frontends/web/compiled_scenes.h"

#include <string>
#include <vector>

#include "packed_scenes.h"  // made by the build from scenes/

namespace game {

namespace {

// The packing compile_scenes.mjs describes: copied runs and repeats.
std::string unpack(std::string_view packed, std::size_t size) {
  constexpr std::size_t kMinMatch = 3;
  std::string out;
  out.reserve(size);
  for (std::size_t i = 0; i < packed.size();) {
    const auto c = static_cast<unsigned char>(packed[i++]);
    if (c < 128) {
      out.append(packed.substr(i, c + 1u));
      i += c + 1u;
      continue;
    }
    std::size_t distance = 0;
    for (int shift = 0; i < packed.size(); shift += 7) {
      const auto b = static_cast<unsigned char>(packed[i++]);
      distance |= static_cast<std::size_t>(b & 127u) << shift;
      if (b < 128) break;
    }
    // Byte by byte: a repeat may reach into what it writes.
    for (std::size_t k = 0, from = out.size() - distance; k < c - 128u + kMinMatch; ++k) out.push_back(out[from + k]);
  }
  return out;
}

}  // namespace

std::span<const MemorySceneSource::File> compiledScenes() {
  using namespace packed_scenes;
  static const std::string text = unpack({kPacked, sizeof kPacked - 1}, kTextSize);
  static const std::vector<MemorySceneSource::File> files = [] {
    std::vector<MemorySceneSource::File> list;
    for (const Entry& e : kFiles)
      list.push_back({.name = e.name, .text = std::string_view(text).substr(e.offset, e.size)});
    return list;
  }();
  return files;
}

}  // namespace game
