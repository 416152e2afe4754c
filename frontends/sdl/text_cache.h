#pragma once
// Texts rendered by SDL2_ttf into textures, kept by text, pixel size, style,
// colour and room, so a steady frame renders no text at all. A text wider
// than its room is rendered smaller until it fits. Entries unused for a
// while are dropped once the cache grows large.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "frontends/sdl/font_faces.h"

namespace game {

class TextCache {
 public:
  // Renders with `faces`, which must outlive it; without, it opens its own
  // (and throws FatalError naming a font it cannot open).
  explicit TextCache(SDL_Renderer* renderer, FontFaces* faces = nullptr);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  struct Text {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
  };
  // The texture of `text` at `pixelSize`, fitted into `room` pixels of width
  // (0: any width); null when the text draws nothing.
  const Text* get(std::string_view text, int pixelSize, bool bold, SDL_Color color, int room);
  void endFrame();

 private:
  struct Key {
    std::string text;
    int size, room;
    std::uint32_t rgb;
    bool bold;
  };
  struct KeyView {
    std::string_view text;
    int size, room;
    std::uint32_t rgb;
    bool bold;
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(const KeyView& k) const;
    std::size_t operator()(const Key& k) const { return (*this)(view(k)); }
  };
  struct Equal {
    using is_transparent = void;
    bool operator()(const KeyView& a, const KeyView& b) const {
      return a.size == b.size && a.room == b.room && a.rgb == b.rgb && a.bold == b.bold && a.text == b.text;
    }
    bool operator()(const Key& a, const KeyView& b) const { return (*this)(view(a), b); }
    bool operator()(const KeyView& a, const Key& b) const { return (*this)(a, view(b)); }
    bool operator()(const Key& a, const Key& b) const { return (*this)(view(a), view(b)); }
  };
  struct Entry {
    Text text;
    std::uint64_t lastUsed = 0;
  };
  static KeyView view(const Key& k) { return {k.text, k.size, k.room, k.rgb, k.bold}; }
  Text render(const KeyView& key, SDL_Color color);
  int widthOf(TTF_Font* font, const std::string& text);

  SDL_Renderer* renderer_;
  std::unique_ptr<FontFaces> ownFaces_;
  FontFaces& faces_;
  std::unordered_map<Key, Entry, Hash, Equal> entries_;
  std::string scratch_;
  std::uint64_t frame_ = 0;
};

}  // namespace game
