#pragma once
// The game's two faces, regular and bold, opened through SDL2_ttf from
// their files mapped into memory: FreeType then reads a face's tables and
// glyphs straight from the mapping, not through a file stream that seeks
// and reads again for each glyph. One face serves every size, set only when
// the size asked for changes (a change drops the face's cached glyphs).
#include <SDL_ttf.h>

#include <cstddef>

namespace game {

inline constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class FontFaces {
 public:
  // Opens both and readies each for its first text: what SDL2_ttf and the
  // hinter do once for a face is done here. Without them the window cannot
  // show the game: throws FatalError naming the font. It may run on a
  // thread of its own; the faces are then used on one thread at a time.
  FontFaces();
  ~FontFaces();
  FontFaces(const FontFaces&) = delete;
  FontFaces& operator=(const FontFaces&) = delete;

  // The face set to `pixelSize`.
  TTF_Font* at(bool bold, int pixelSize);

 private:
  struct Face {
    void* mapped = nullptr;  // the font file, when it could be mapped
    std::size_t bytes = 0;
    TTF_Font* font = nullptr;
    int size = 0;
  };
  static void open(Face& face, const char* file);
  static void close(Face& face);

  Face regular_, bold_;
};

}  // namespace game
