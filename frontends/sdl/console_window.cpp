/*
 * Lets a text console drive the game's window as a player would. Each handler turns its argument
 * into a call on the session's canvas or the frontend, then answers with the path of the control
 * concerned, "none" or an error. The handlers hold references to the session's canvas, the
 * session, the frontend and the audio, so these must outlive the handlers' last call.
 */
#include "frontends/sdl/console_window.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "frontends/console/console.h"
#include "frontends/sdl/sdl_audio.h"
#include "frontends/sdl/sdl_frontend.h"
#include "session/game_session.h"

namespace game {

namespace {

// "X Y" as two finite numbers.
bool point(std::string_view arg, float& x, float& y) {
  // strtof needs a terminated string, which a string_view does not promise.
  std::string text(arg);
  char* end = nullptr;
  x = std::strtof(text.c_str(), &end);
  // A blank must follow the first number: "180,320" stops at the comma and is refused.
  if (end == text.c_str() || (*end != ' ' && *end != '\t')) return false;
  char* second = end;
  y = std::strtof(second, &end);
  if (end == second) return false;
  while (*end == ' ' || *end == '\t') ++end;
  // "1 2 3" fails on the leftover 3. strtof also reads "inf" and "nan", and turns an overflow into
  // infinity; isfinite refuses them.
  return *end == '\0' && std::isfinite(x) && std::isfinite(y);
}

std::string pathOr(std::string_view path) { return path.empty() ? Console::ok("none") : Console::ok(path); }

}  // namespace

void addWindowCommands(Console& console, GameSession& session, SdlFrontend& frontend, const SdlAudio& audio) {
  Canvas& canvas = session.canvas();
  // What the pointer would use at a point: the control's path, or empty.
  auto controlAt = [&canvas](float x, float y) -> std::string {
    const HitRegion* r = canvas.hits().at(x, y);
    // A Block region answers as an empty spot does.
    return r && r->action != HitRegion::Action::Block ? r->path : std::string();
  };
  // The argument is worked out before this body runs, so an action passed in has already happened
  // when the fatal error is looked for.
  auto after = [&session](std::string answer) {
    if (session.fatalError()) return Console::error(*session.fatalError());
    return answer;
  };

  console.add("screenshot", [&frontend](std::string_view file) {
    if (file.empty()) return Console::error("screenshot needs a file name, such as menu.png");
    Result<void> saved = frontend.screenshot(std::string(file));
    return saved ? Console::ok() : Console::error(saved.error());
  });
  // The pointer's commands take a canvas point "X Y".
  auto pointCommand = [&console](const std::string& name, auto use) {
    // `name` is copied, since the reference is to a temporary gone once pointCommand returns.
    console.add(name, [name, use](std::string_view arg) {
      float x = 0, y = 0;
      if (!point(arg, x, y)) return Console::error(name + " needs a canvas point X Y, such as 180 320");
      return use(x, y);
    });
  };
  pointCommand("click", [&canvas, controlAt, after](float x, float y) {
    // Looked up before the tap, which may change what lies at the point.
    std::string target = controlAt(x, y);
    return after(canvas.tapAt(x, y) ? pathOr(target) : pathOr({}));
  });
  pointCommand("press", [&canvas, controlAt](float x, float y) {
    canvas.pointerDown(x, y);
    return pathOr(controlAt(x, y));
  });
  pointCommand("release", [&canvas, controlAt, after](float x, float y) {
    std::string target = controlAt(x, y);
    return after(canvas.pointerUp(x, y) ? pathOr(target) : pathOr({}));
  });
  console.add("key", [&canvas, after](std::string_view name) {
    using K = Canvas::Key;
    static constexpr std::pair<std::string_view, K> kKeys[] = {{"tab", K::Next},       {"backtab", K::Previous},
                                                               {"left", K::Left},      {"right", K::Right},
                                                               {"up", K::Up},          {"down", K::Down},
                                                               {"enter", K::Activate}, {"space", K::Activate},
                                                               {"escape", K::Back},    {"h", K::Hint},
                                                               {"c", K::Onward}};
    for (const auto& [known, key] : kKeys) {
      if (name == known) {
        canvas.key(key);
        // Focus is read after the key has acted, so "tab" answers with the control it moved to.
        return after(pathOr(canvas.focused()));
      }
    }
    return Console::error("key needs one of tab, backtab, left, right, up, down, enter, space, escape");
  });
  console.add("focus", [&canvas](std::string_view) { return pathOr(canvas.focused()); });
  console.add("close", [&frontend](std::string_view) {
    // Handed straight to the frontend, not queued, so the quit is handled before the answer goes
    // out.
    SDL_Event event{};
    event.type = SDL_QUIT;
    frontend.handle(event);
    return Console::ok();
  });
  console.add("audiodevice", [&audio](std::string_view) { return Console::ok(audio.deviceState()); });
}

}  // namespace game
