#include "frontends/sdl/app_icon.h"

#include <SDL.h>

#include <cstring>
#include <memory>
#include <optional>

#include "frontends/sdl/draw_list_renderer.h"
#include "platform/warnings.h"
#include "records/records_storage.h"
#include "session/game_session.h"
#include "view/draw_list.h"

namespace game {

namespace {

constexpr const char* kIconScene = "Icons/AppIcon";

// The icon scene keeps no records: drawing it reads and writes no player data.
class NoRecords final : public RecordsStorage {
 public:
  const std::string& where() const override { return where_; }
  std::string title() const override { return where_; }
  // Reading gives a default Stored, and writing reports success while dropping the text, so the
  // session meets no storage failure.
  Result<Stored> read() override { return Stored{}; }
  Result<void> write(std::string_view) override { return {}; }
  Result<void> lock() override { return {}; }
  void unlock() override {}
  PutAside putAside(const Stored&) override { return {}; }

 private:
  // Kept as a member because where() returns a reference to it.
  std::string where_ = "the icon's records";
};

// The icon scene plays nothing, so nothing it could warn about (records,
// adverts, sound) concerns the player; what stops it from being drawn fails.
class NoWarnings final : public Warnings {
 public:
  void warn(std::string_view) override {}
};

}  // namespace

Result<AppIcon> AppIcon::draw(const std::string& scenesDir, int size) {
  Options options;
  options.scenesDir = scenesDir;
  options.scene = kIconScene;
  // Declared before the session so that it is destroyed after it.
  NoWarnings warnings;
  GameSession::Services services;
  services.recordsStorage = std::make_unique<NoRecords>();
  GameSession session(options, warnings, std::move(services));
  if (Result<void> opened = session.openFirstScene(); !opened) return fail(opened.error());
  // This refers to a list reached through the session, which therefore has to stay alive until the
  // painting is done.
  const DrawList& list = session.canvas().draw();

  // The icon is the canvas's top square, scaled to fill the surface.
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32,
                                                                                              SDL_PIXELFORMAT_ABGR8888),
                                                               SDL_FreeSurface);
  if (!surface) return fail(std::string("cannot make a surface for the icon: ") + SDL_GetError());
  // The renderer draws into the surface's pixels. Being declared later, it is destroyed first,
  // while the surface still exists.
  std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> renderer(SDL_CreateSoftwareRenderer(surface.get()),
                                                                  SDL_DestroyRenderer);
  if (!renderer) return fail(std::string("cannot start a renderer for the icon: ") + SDL_GetError());
  {
    DrawListRenderer painter(renderer.get());
    painter.render(list, Letterbox{.scale = static_cast<float>(size) / kCanvasWidth});
    // SDL may queue drawing commands, so they are flushed here, before the pixels are read below.
    SDL_RenderFlush(renderer.get());
  }

  AppIcon icon;
  icon.size = size;
  icon.rgba.resize(static_cast<std::size_t>(size) * size * 4);
  if (SDL_MUSTLOCK(surface.get())) SDL_LockSurface(surface.get());
  for (int y = 0; y < size; ++y) {
    // Copied row by row because pitch, the surface's row length in bytes, may include padding. At
    // size 64 each row copies 256 bytes, and row 2 lands at byte 512 of the result.
    std::memcpy(icon.rgba.data() + static_cast<std::size_t>(y) * size * 4,
                static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch,
                static_cast<std::size_t>(size) * 4);
  }
  if (SDL_MUSTLOCK(surface.get())) SDL_UnlockSurface(surface.get());
  return icon;
}

}  // namespace game
