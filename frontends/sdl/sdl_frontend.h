#pragma once
// The game on SDL2: a resizable, high-DPI aware window showing the canvas
// letterboxed, or an offscreen surface of a fixed size drawn by the same
// renderer (no display needed) for tests and screenshots. Mouse and touch
// taps, the keyboard and the window's close go to the session.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frontends/sdl/draw_list_renderer.h"
#include "platform/result.h"

namespace game {

class GameSession;
struct AppIcon;
class SdlAudio;

class SdlFrontend {
 public:
  enum class Mode { Window, Offscreen };
  // The offscreen surface's pixels: a window's own layout (XRGB8888, with
  // alpha), which SDL blends translucent fills into fastest.
  static constexpr Uint32 kOffscreenFormat = SDL_PIXELFORMAT_ARGB8888;

  // Starts SDL's video for a window. Fails when there is no display (no
  // DISPLAY or WAYLAND_DISPLAY and no SDL_VIDEODRIVER chosen, or SDL cannot
  // start its video), saying why.
  static Result<void> startVideo();

  // Opens the window (or the offscreen surface) of `width` x `height` on
  // `session`; a failure names what could not be made. The window lets
  // `sound`'s device rest while it sleeps. Its texts are drawn with the
  // faces another thread opens meanwhile (taken once the window is up),
  // else with its own.
  static Result<std::unique_ptr<SdlFrontend>> open(GameSession& session, Mode mode, int width, int height,
                                                   SdlAudio* sound = nullptr,
                                                   std::future<std::unique_ptr<FontFaces>> faces = {});
  ~SdlFrontend();
  SdlFrontend(const SdlFrontend&) = delete;
  SdlFrontend& operator=(const SdlFrontend&) = delete;

  // Window: the picture the desktop shows for it (its title bar, the task
  // switcher).
  void setIcon(const AppIcon& icon);

  // Window: plays until the window is closed or the game quits. While
  // nothing can change until the player's input (nothing due on the game
  // clock, the picture as drawn, no sound playing) it sleeps until an event
  // comes. `settle` runs once, after the loop's first turn has drawn (the
  // scene the first scene opens at once, as the splash opens the menu) and
  // before the next turn takes any input: what the start needs but no first
  // picture shows. Its failure ends the run and is returned.
  Result<void> run(const std::function<Result<void>()>& settle = {});
  // One turn of the loop: handles waiting events, runs a frame of `seconds`
  // and draws it. False once the game is over.
  bool step(double seconds);
  void handle(const SDL_Event& event);

  // Draws the scene as it is now (offscreen: into the surface).
  void draw();
  // Draws it only when the picture would differ from the last one drawn
  // (or the window needs it again); true when it drew.
  bool drawIfChanged();
  // Draws and saves the picture as PNG; a failure says what went wrong.
  Result<void> screenshot(const std::filesystem::path& file);

  // Told once for each ad server creative that cannot be shown (the box
  // beneath it shows instead): its URI and why.
  void onMediaFailed(MediaPainter::Failed failed) { renderer_->media().onFailed(std::move(failed)); }

  // Output size in pixels.
  void outputSize(int& width, int& height) const;

 private:
  SdlFrontend(GameSession& session, Mode mode);
  Result<void> create(int width, int height, std::future<std::unique_ptr<FontFaces>> faces);
  void present(int width, int height);
  // Waits for the next event and handles it.
  void sleepUntilInput();
  static std::uint64_t fingerprint(const DrawList& list, int width, int height);
  // A window position in points, in canvas coordinates.
  void windowToCanvas(float wx, float wy, float& cx, float& cy) const;

  GameSession& session_;
  Mode mode_;
  SdlAudio* sound_ = nullptr;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::unique_ptr<FontFaces> faces_;  // goes after the renderer that draws with it
  std::unique_ptr<DrawListRenderer> renderer_;
  SDL_FingerID finger_ = 0;
  bool fingerDown_ = false;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t drawn_ = 0;  // fingerprint of the picture last drawn
  bool stale_ = true;        // the window lost its picture (shown again, resized)
  bool drewLastStep_ = false;
};

}  // namespace game
