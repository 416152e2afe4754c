/*
 * Looks each text up by its string, size, room, colour and weight, and on a miss renders it and
 * keeps the result, even a failed one, so the work is not repeated. Every lookup stamps its entry
 * with the current frame number. The end of a frame advances that number and may drop stale
 * entries, so a pointer handed out holds only until then.
 */
#include "frontends/sdl/text_cache.h"

#include <algorithm>
#include <functional>
#include <string>

namespace game {

namespace {

constexpr std::size_t kKeepEntries = 256;
constexpr std::uint64_t kUnusedFrames = 120;

}  // namespace

// ownFaces_ is declared before faces_, so it is already built when the reference binds to it; keep
// that order.
TextCache::TextCache(SDL_Renderer* renderer, FontFaces* faces)
    : renderer_(renderer),
      ownFaces_(faces ? nullptr : std::make_unique<FontFaces>()),
      faces_(faces ? *faces : *ownFaces_) {}

TextCache::~TextCache() {
  for (auto& [key, entry] : entries_) SDL_DestroyTexture(entry.text.texture);
}

std::size_t TextCache::Hash::operator()(const KeyView& k) const {
  std::size_t h = std::hash<std::string_view>{}(k.text);
  auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  mix(static_cast<std::size_t>(k.size));
  mix(static_cast<std::size_t>(k.room));
  mix(k.rgb);
  mix(k.bold);
  return h;
}

const TextCache::Text* TextCache::get(std::string_view text, int pixelSize, bool bold, SDL_Color color, int room) {
  if (text.empty() || pixelSize < 1) return nullptr;
  std::uint32_t rgb = (std::uint32_t{color.r} << 16) | (std::uint32_t{color.g} << 8) | color.b;
  // A negative room means any width, as 0 does, and shares its entry.
  KeyView key{text, pixelSize, std::max(room, 0), rgb, bold};
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    Text made = render(key, color);
    it = entries_.emplace(Key{std::string(text), key.size, key.room, rgb, bold}, Entry{made, frame_}).first;
  }
  it->second.lastUsed = frame_;
  return it->second.text.texture ? &it->second.text : nullptr;
}

// TTF_SizeUTF8 does not break lines, so each line is measured alone and the widest counts; one
// that cannot be measured adds nothing.
int TextCache::widthOf(TTF_Font* font, const std::string& text) {
  int widest = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    int w = 0, h = 0;
    if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
    start = end + 1;
  }
  return widest;
}

TextCache::Text TextCache::render(const KeyView& key, SDL_Color color) {
  scratch_.assign(key.text);
  int size = key.size;
  TTF_Font* font = faces_.at(key.bold, size);
  if (key.room > 0) {
    int width = widthOf(font, scratch_);
    // Shrink in steps: glyph widths do not scale exactly with the size.
    while (width > key.room && size > 6) {
      // At size 20, a width of 150 in a room of 100 gives 20 * 100 / 150 = 13, which is measured
      // again; at 6 the text stays too wide.
      size = std::max(6, std::min(size - 1, size * key.room / std::max(width, 1)));
      font = faces_.at(key.bold, size);
      width = widthOf(font, scratch_);
    }
  }
  // The key holds no alpha, so the texture is made opaque whatever alpha was asked for.
  color.a = 255;
  SDL_Surface* surface = scratch_.find('\n') == std::string::npos
                             ? TTF_RenderUTF8_Blended(font, scratch_.c_str(), color)
                             : TTF_RenderUTF8_Blended_Wrapped(font, scratch_.c_str(), color, 0);
  if (!surface) return {};
  Text out;
  out.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  out.width = surface->w;
  out.height = surface->h;
  SDL_FreeSurface(surface);
  if (out.texture) SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
  return out;
}

void TextCache::endFrame() {
  ++frame_;
  if (entries_.size() <= kKeepEntries) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // An entry last used in frame 10 goes once frame_ reaches 131.
    if (it->second.lastUsed + kUnusedFrames < frame_) {
      SDL_DestroyTexture(it->second.text.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace game
