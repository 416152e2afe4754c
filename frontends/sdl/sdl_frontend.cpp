#include "frontends/sdl/sdl_frontend.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>

#include "frontends/sdl/app_icon.h"
#include "frontends/sdl/png_file.h"
#include "frontends/sdl/sdl_audio.h"
#include "session/game_session.h"

// The game takes no text input, so its window opens no X input method. SDL
// asks Xlib for one as its X video starts, whatever the hints say, and the
// local one reads the locale's whole compose table (about 10 ms of a cold
// start). This definition in the game binary is found before Xlib's, and
// answers as Xlib does when no input method can be opened; SDL then makes no
// input context and reads keys without one. Keys, clicks and touches are
// unchanged: the game reads key symbols, never composed text.
extern "C" __attribute__((visibility("default"))) void* XOpenIM(void* /*display*/, void* /*database*/,
                                                                char* /*resName*/, char* /*resClass*/) {
  return nullptr;
}

namespace game {

namespace {

constexpr double kLongestFrame = 0.1;  // after a stall the game skips ahead no more than this
constexpr Uint32 kFrameMs = 16;

bool set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// FNV-1a over what the picture shows, so an unchanged frame is not drawn again.
class Fingerprint {
 public:
  template <typename T>
  void add(const T& value) {
    bytes(&value, sizeof value);
  }
  void bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ p[i]) * 1099511628211ull;
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace

std::uint64_t SdlFrontend::fingerprint(const DrawList& list, int width, int height) {
  Fingerprint f;
  f.add(width);
  f.add(height);
  for (const DrawCommand& c : list.commands()) {
    // Field by field: the padding between them holds nothing of the picture.
    f.add(c.kind);
    f.add(c.rect.x), f.add(c.rect.y), f.add(c.rect.w), f.add(c.rect.h);
    f.add(c.fill), f.add(c.border), f.add(c.borderWidth), f.add(c.radius);
    f.add(c.color), f.add(c.size), f.add(c.align), f.add(c.bold);
    f.add(c.text.size());
    f.bytes(c.text.data(), c.text.size());
    if (!c.media.empty()) {
      f.bytes(c.media.uri.data(), c.media.uri.size());
      f.add(c.media.seconds);
    }
  }
  return f.value();
}

Result<void> SdlFrontend::startVideo() {
  if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
    return fail("no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("cannot open a window: ") + SDL_GetError());
  return {};
}

Result<std::unique_ptr<SdlFrontend>> SdlFrontend::open(GameSession& session, Mode mode, int width, int height,
                                                       SdlAudio* sound, std::future<std::unique_ptr<FontFaces>> faces) {
  std::unique_ptr<SdlFrontend> frontend(new SdlFrontend(session, mode));
  frontend->sound_ = sound;
  if (Result<void> made = frontend->create(width, height, std::move(faces)); !made) return fail(made.error());
  return frontend;
}

SdlFrontend::SdlFrontend(GameSession& session, Mode mode) : session_(session), mode_(mode) {}

Result<void> SdlFrontend::create(int width, int height, std::future<std::unique_ptr<FontFaces>> faces) {
  // What is made so far goes with the frontend, should a later part fail.
  if (mode_ == Mode::Window) {
    // The software renderer straight into the window's own pixels: this
    // canvas of flat shapes and cached texts draws in a few milliseconds at
    // any window size, and the game stays small, where an accelerated
    // renderer maps the whole graphics driver (about 90 MB more). A player's
    // SDL_RENDER_DRIVER still picks another.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    window_ = SDL_CreateWindow("TapSum", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return fail(std::string("cannot open a window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(window_, 180, 320);
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, 0);
  } else {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kOffscreenFormat);
    if (!surface_) return fail(std::string("cannot make an offscreen surface: ") + SDL_GetError());
    sdlRenderer_ = SDL_CreateSoftwareRenderer(surface_);
  }
  if (!sdlRenderer_) return fail(std::string("cannot start a renderer: ") + SDL_GetError());
  if (faces.valid()) faces_ = faces.get();
  renderer_ = std::make_unique<DrawListRenderer>(sdlRenderer_,
                                                 surface_ ? surface_->format->format : Uint32{SDL_PIXELFORMAT_UNKNOWN},
                                                 faces_.get());
  renderer_->media().setExact(mode_ == Mode::Offscreen);
  renderer_->media().setSound(sound_);
  renderer_->media().setWarnings(&session_.engine().warnings());
  return {};
}

SdlFrontend::~SdlFrontend() {
  renderer_.reset();
  faces_.reset();
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (surface_) SDL_FreeSurface(surface_);
  TTF_Quit();
}

void SdlFrontend::setIcon(const AppIcon& icon) {
  if (!window_) return;
  // SDL copies the pixels: the surface only lends them for the call.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.rgba.data()), icon.size,
                                                            icon.size, 32, icon.size * 4, SDL_PIXELFORMAT_ABGR8888);
  if (!surface) return;
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
}

void SdlFrontend::outputSize(int& width, int& height) const {
  if (surface_) {
    width = surface_->w;
    height = surface_->h;
  } else if (SDL_GetRendererOutputSize(sdlRenderer_, &width, &height) != 0) {
    SDL_GetWindowSize(window_, &width, &height);
  }
}

void SdlFrontend::windowToCanvas(float wx, float wy, float& cx, float& cy) const {
  // Events come in window points; on a high-DPI screen a point is several pixels.
  int pw = 0, ph = 0, ww = 0, wh = 0;
  outputSize(pw, ph);
  float ratioX = 1, ratioY = 1;
  if (window_) {
    SDL_GetWindowSize(window_, &ww, &wh);
    if (ww > 0 && wh > 0) ratioX = static_cast<float>(pw) / ww, ratioY = static_cast<float>(ph) / wh;
  }
  Letterbox::fit(pw, ph).toCanvas(wx * ratioX, wy * ratioY, cx, cy);
}

void SdlFrontend::handle(const SDL_Event& e) {
  float x = 0, y = 0;
  switch (e.type) {
    case SDL_QUIT:
      // Closing the window ends the game as its quit button does: records are saved.
      session_.quit();
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      windowToCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), x, y);
      session_.canvas().pointerMove(x, y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches arrive as finger events; SDL's mouse copies of them are skipped.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      windowToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y), x, y);
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        session_.canvas().pointerDown(x, y);
      } else {
        session_.canvas().pointerUp(x, y);
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP: {
      int ww = 0, wh = 0;
      if (window_) SDL_GetWindowSize(window_, &ww, &wh);
      windowToCanvas(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh), x, y);
      if (e.type == SDL_FINGERDOWN && !fingerDown_) {
        fingerDown_ = true;
        finger_ = e.tfinger.fingerId;
        session_.canvas().pointerDown(x, y);
      } else if (e.type == SDL_FINGERUP && fingerDown_ && e.tfinger.fingerId == finger_) {
        fingerDown_ = false;
        session_.canvas().pointerUp(x, y);
      }
      break;
    }
    case SDL_KEYDOWN: {
      using K = Canvas::Key;
      switch (e.key.keysym.sym) {
        case SDLK_TAB:
          session_.canvas().key((e.key.keysym.mod & KMOD_SHIFT) ? K::Previous : K::Next);
          break;
        case SDLK_LEFT:
          session_.canvas().key(K::Left);
          break;
        case SDLK_RIGHT:
          session_.canvas().key(K::Right);
          break;
        case SDLK_UP:
          session_.canvas().key(K::Up);
          break;
        case SDLK_DOWN:
          session_.canvas().key(K::Down);
          break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
          if (!e.key.repeat) session_.canvas().key(K::Activate);
          break;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
          if (!e.key.repeat) session_.canvas().key(K::Back);
          break;
        case SDLK_h:
        case SDLK_c:
          // Ctrl+C and the like are not the game's.
          if (!e.key.repeat && !(e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI))) {
            session_.canvas().key(e.key.keysym.sym == SDLK_h ? K::Hint : K::Onward);
          }
          break;
        default:
          break;
      }
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) session_.canvas().pointerMove(-1, -1);
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) stale_ = true;
      break;
    default:
      break;
  }
}

bool SdlFrontend::step(double seconds) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
  if (!session_.running()) return false;
  session_.stepShown(seconds);
  if (!session_.running()) return false;
  drewLastStep_ = drawIfChanged();
  return true;
}

bool SdlFrontend::drawIfChanged() {
  int w = 0, h = 0;
  outputSize(w, h);
  std::uint64_t print = fingerprint(session_.canvas().draw(), w, h);
  if (renderer_->media().changed()) stale_ = true;  // an image came
  if (print == drawn_ && !stale_) return false;
  present(w, h);
  drawn_ = print;
  return true;
}

void SdlFrontend::draw() {
  int w = 0, h = 0;
  outputSize(w, h);
  session_.canvas().draw();
  present(w, h);
}

void SdlFrontend::present(int w, int h) {
  stale_ = false;
  renderer_->render(session_.canvas().list(), w, h);
  if (window_) {
    SDL_RenderPresent(sdlRenderer_);
  } else {
    SDL_RenderFlush(sdlRenderer_);
  }
}

void SdlFrontend::sleepUntilInput() {
  SDL_Event e;
  if (SDL_WaitEvent(&e)) handle(e);
}

Result<void> SdlFrontend::run(const std::function<Result<void>()>& settle) {
  Uint64 last = SDL_GetPerformanceCounter();
  const double tick = static_cast<double>(SDL_GetPerformanceFrequency());
  // SDL's dummy and offscreen drivers have nothing to wait on: SDL would
  // poll them every millisecond, dearer than the frames themselves.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const bool canSleep = driver != "dummy" && driver != "offscreen";
  // The first picture comes after the game's first frame, as every later
  // one does: the splash hands over to the menu in that frame, so a picture
  // of it before would only flash past.
  for (bool first = true;; first = false) {
    Uint32 started = SDL_GetTicks();
    Uint64 now = SDL_GetPerformanceCounter();
    double seconds = std::clamp(static_cast<double>(now - last) / tick, 0.0, kLongestFrame);
    last = now;
    if (!step(seconds)) break;
    if (first && settle) {
      if (Result<void> settled = settle(); !settled) return settled;
    }
    // A click still playing keeps the loop running until it ends, so the
    // sound device can rest through the sleep.
    if (canSleep && !drewLastStep_ && !session_.secondsUntilDue() && (!sound_ || sound_->rest())) {
      sleepUntilInput();
      // The sleep is no game time: the frame after it is one frame long, as
      // if the loop had run on.
      last = SDL_GetPerformanceCounter() - static_cast<Uint64>(tick / 60);
      continue;
    }
    // Without vsync (a dummy video driver, say) keep to about 60 frames a
    // second. Where SDL can wait, events that come meanwhile are handled at
    // once, before the next frame as the next turn would: a close ends the
    // game without sitting out the frame.
    SDL_Event e;
    for (Uint32 spent = SDL_GetTicks() - started; spent < kFrameMs; spent = SDL_GetTicks() - started) {
      if (!canSleep) {
        SDL_Delay(kFrameMs - spent);
      } else if (!session_.running() || !SDL_WaitEventTimeout(&e, static_cast<int>(kFrameMs - spent))) {
        break;
      } else {
        handle(e);
      }
    }
  }
  return {};
}

Result<void> SdlFrontend::screenshot(const std::filesystem::path& file) {
  draw();
  int w = 0, h = 0;
  outputSize(w, h);
  pixels_.assign(static_cast<std::size_t>(w) * h * 4, 0);
  if (surface_) {
    if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
    SDL_ConvertPixels(w, h, surface_->format->format, surface_->pixels, surface_->pitch, SDL_PIXELFORMAT_ABGR8888,
                      pixels_.data(), w * 4);
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
  } else if (SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, pixels_.data(), w * 4) != 0) {
    return fail(std::string("cannot read the picture back: ") + SDL_GetError());
  }
  return writePng(file, w, h, pixels_);
}

}  // namespace game
