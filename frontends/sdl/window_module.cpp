#include "frontends/sdl/window_module.h"

#include <SDL.h>

#include <future>
#include <memory>

#include "frontends/console/console.h"
#include "frontends/sdl/app_icon.h"
#include "frontends/sdl/console_window.h"
#include "frontends/sdl/font_faces.h"
#include "frontends/sdl/sdl_audio.h"
#include "frontends/sdl/sdl_frontend.h"
#include "frontends/sdl/system_browser.h"
#include "session/game_session.h"

namespace {

// Pixels of the icon the window hands the desktop; it scales it as it needs.
constexpr int kWindowIconSize = 128;

// Ends SDL once everything drawn or heard through it is gone.
struct SdlShutdown {
  ~SdlShutdown() { SDL_Quit(); }
};

}  // namespace

extern "C" int tapsum_run_window(const game::WindowRun& run) {
  SdlShutdown shutdown;
  // The faces open on a thread of their own while SDL's video, the session
  // and the window start: the first picture's texts need them.
  auto faces = std::async(std::launch::async, [] { return std::make_unique<game::FontFaces>(); });
  game::Warnings& warnings = *run.warnings;
  if (!run.offscreen) {
    if (game::Result<void> video = game::SdlFrontend::startVideo(); !video) {
      return run.fail(video.error() + "; play without one with --headless (see game --help)", 2);
    }
  }
  // A window's first pictures wait only for what they show: its sound, the
  // check of the scenes they do not show and its icon come once they are
  // up. Offscreen runs answer commands about all of it from the start.
  const auto sound = run.offscreen ? game::SdlAudio::Start::Now : game::SdlAudio::Start::Later;
  auto device = std::make_unique<game::SdlAudio>(*run.audioWarnings, sound);
  game::SdlAudio& audio = *device;
  game::SystemBrowser browser(warnings);
  game::GameSession::Services services;
  services.audioDevice = std::move(device);
  // Offscreen runs are for tests and pictures: their click-throughs are only kept.
  if (!run.offscreen) services.urlOpener = &browser;
  auto started = run.offscreen ? game::GameSession::start(*run.session, warnings, std::move(services))
                               : game::GameSession::startFirstSceneFirst(*run.session, warnings, std::move(services));
  if (!started) return run.fail(started.error(), 1);
  game::GameSession& session = **started;
  auto frontend = game::SdlFrontend::open(session,
                                          run.offscreen ? game::SdlFrontend::Mode::Offscreen
                                                        : game::SdlFrontend::Mode::Window,
                                          run.width, run.height, &audio, std::move(faces));
  if (!frontend) return run.fail(frontend.error(), 1);
  // A creative the window cannot show: the player hears why, the ad server that sent it too.
  (*frontend)->onMediaFailed([&](const std::string& uri, const std::string& why) {
    warnings.warn("warning: " + why);
    session.mediaFailed(uri);
  });
  if (run.offscreen) {
    game::Console console(session);
    game::addWindowCommands(console, session, **frontend, audio);
    return run.runConsole(session, console);
  }
  auto settle = [&]() -> game::Result<void> {
    if (game::Result<void> scenes = session.checkOwed(); !scenes) return scenes;
    audio.start();
    if (auto icon = game::AppIcon::draw(run.session->scenesDir, kWindowIconSize)) {
      (*frontend)->setIcon(*icon);
    } else {
      warnings.warn("warning: the window has no icon: " + icon.error());
    }
    return {};
  };
  if (game::Result<void> played = (*frontend)->run(settle); !played) return run.fail(played.error(), 1);
  // A first turn that ended the game (closed, or a scene it opened is
  // broken) still owes the check, which names the first broken file.
  if (game::Result<void> scenes = session.checkOwed(); !scenes) return run.fail(scenes.error(), 1);
  bool saved = session.saveIfChanged();
  if (const auto& fatal = session.fatalError()) return run.fail(*fatal, 1);
  return saved ? 0 : 1;
}
