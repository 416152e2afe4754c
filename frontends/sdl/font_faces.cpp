#include "frontends/sdl/font_faces.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/result.h"

namespace game {

namespace {

constexpr int kOpenSize = 24;
// Measured once per face as it opens: the hinter reads the face's outlines
// for its own metrics, and SDL2_ttf's shaping sets itself up, at a face's
// first text. Letters and digits, as the splash's own texts.
constexpr const char* kFirstText = "TapSum 0123456789";

}  // namespace

FontFaces::FontFaces() {
  if (!TTF_WasInit() && TTF_Init() != 0) throw FatalError(std::string("cannot start SDL_ttf: ") + TTF_GetError());
  open(regular_, kRegularFont);
  try {
    open(bold_, kBoldFont);
  } catch (...) {
    close(regular_);
    throw;
  }
}

FontFaces::~FontFaces() {
  close(regular_);
  close(bold_);
}

void FontFaces::open(Face& face, const char* file) {
  const int fd = ::open(file, O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_size > 0) {
    void* at = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (at != MAP_FAILED) {
      face.mapped = at;
      face.bytes = static_cast<std::size_t>(st.st_size);
    }
  }
  if (fd >= 0) ::close(fd);
  // A file that cannot be mapped is opened by name, which says why it fails.
  face.font = face.mapped ? TTF_OpenFontRW(SDL_RWFromConstMem(face.mapped, static_cast<int>(face.bytes)), 1, kOpenSize)
                          : TTF_OpenFont(file, kOpenSize);
  if (!face.font) {
    close(face);
    throw FatalError(std::string("cannot open the font ") + file + " (" + TTF_GetError() +
                     "); it comes with Debian's fonts-dejavu-core");
  }
  face.size = kOpenSize;
  TTF_SetFontHinting(face.font, TTF_HINTING_LIGHT);
  int width = 0, height = 0;
  TTF_SizeUTF8(face.font, kFirstText, &width, &height);
}

void FontFaces::close(Face& face) {
  if (face.font) TTF_CloseFont(face.font);
  if (face.mapped) ::munmap(face.mapped, face.bytes);
  face = {};
}

TTF_Font* FontFaces::at(bool bold, int pixelSize) {
  Face& face = bold ? bold_ : regular_;
  if (face.size != pixelSize && TTF_SetFontSize(face.font, pixelSize) == 0) face.size = pixelSize;
  return face.font;
}

}  // namespace game
