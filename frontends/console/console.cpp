/*
 * Maps command names to handlers that drive or query one game session and word the result as an
 * answer line. A line loses its comment, splits into name and argument, and goes to the handler
 * found under that name. Game frames are stepped in one place, shared by the commands that count
 * frames and seconds. A quit, whether typed or requested by the game, only sets a flag for the
 * caller to poll.
 */
#include "frontends/console/console.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "frontends/console/console_ads.h"
#include "frontends/console/console_audio.h"
#include "platform/numbers.h"
#include "session/game_session.h"

namespace game {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr long long kMaxFrames = 100'000'000;

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Keeps six significant digits: 0.5 prints as 0.5, but 1234567 as 1.23457e+06.
std::string number(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

std::string shownText(std::string_view text) {
  // One answer is one line: line breaks in a text are shown escaped.
  std::string out;
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

// Handlers capture this console and its session by address, so the console must stay where it was
// built and the session must outlive it.
Console::Console(GameSession& session) : session_(session) {
  add("frames", [this](std::string_view arg) {
    long long count = 0;
    auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), count);
    // Parsing stops at the first character that does not fit, so comparing end with the argument's
    // end refuses "12x". A number too large for long long is reported through ec.
    if (arg.empty() || ec != std::errc() || end != arg.data() + arg.size() || count < 0 || count > kMaxFrames) {
      return error("frames needs a whole number of frames from 0 to 100000000");
    }
    return frames(count);
  });
  add("wait", [this](std::string_view arg) {
    std::string text(arg);
    char* end = nullptr;
    double seconds = text.empty() ? -1 : std::strtod(text.c_str(), &end);
    // strtod also accepts "nan" and "inf". The negated comparison refuses the first and the upper
    // limit, about 1666667 seconds, the second; that limit also keeps the cast below in range.
    if (text.empty() || *end != '\0' || !(seconds >= 0) || seconds > kMaxFrames * kFrameSeconds) {
      return error("wait needs a number of seconds, such as 1.5");
    }
    // Enough frames of 1/60 s for the game clock to pass `seconds`.
    return frames(static_cast<long long>(std::ceil(seconds / kFrameSeconds - 1e-9)));
  });
  add("tap", [this](std::string_view path) {
    switch (session_.tap(path)) {
      case Runtime::TapResult::Ok:
        // A tap that was accepted may still have led to a fatal error or a request to quit, so
        // both are checked before answering ok.
        if (session_.fatalError()) return error(*session_.fatalError());
        if (session_.quitRequested()) finished_ = true;
        return ok();
      case Runtime::TapResult::Absent:
        return error("no object at " + std::string(path));
      case Runtime::TapResult::Hidden:
        return error(std::string(path) + " is hidden");
      case Runtime::TapResult::Unbound:
        return error(std::string(path) + " is not a control");
      case Runtime::TapResult::Leaving:
        return error("the scene is being replaced");
      case Runtime::TapResult::Covered:
        return error("an advert is showing");
      case Runtime::TapResult::Waiting: {
        const SceneObject* control = session_.scene()->object(path);
        return error(std::string(control->waiting()->reason));
      }
    }
    return error("unknown tap result");
  });
  add("scene", [this](std::string_view) {
    const Scene* scene = session_.scene();
    return scene ? ok(scene->path()) : error("no scene");
  });
  // Looks up the scene on each call, since it can be replaced between two commands. No scene and
  // an unknown path both give null, and so the same "no object" answer.
  auto objectAt = [this](std::string_view path) -> SceneObject* {
    Scene* scene = session_.scene();
    return scene ? scene->object(path) : nullptr;
  };
  add("text", [objectAt](std::string_view path) {
    SceneObject* o = objectAt(path);
    if (!o) return error("no object at " + std::string(path));
    if (!o->text()) return error(std::string(path) + " has no text");
    std::string_view text = o->text()->text();
    return text.empty() ? ok() : ok(shownText(text));
  });
  add("shown", [objectAt](std::string_view path) {
    SceneObject* o = objectAt(path);
    if (!o) return error("no object at " + std::string(path));
    return ok(o->shownInTree() ? "true" : "false");
  });
  add("speed", [objectAt](std::string_view path) {
    SceneObject* o = objectAt(path);
    if (!o) return error("no object at " + std::string(path));
    if (!o->animator()) return error(std::string(path) + " has no animator");
    return ok(number(o->animator()->speed()));
  });
  add("fill", [objectAt](std::string_view path) {
    SceneObject* o = objectAt(path);
    if (!o) return error("no object at " + std::string(path));
    if (!o->image()) return error(std::string(path) + " has no image");
    return ok(number(o->image()->fill()));
  });
  add("pref", [this](std::string_view key) {
    if (key.empty()) return error("pref needs a record key");
    auto value = session_.record(key);
    // A record that does not exist is a valid answer, "ok absent", and not an error.
    return value ? ok(*value) : ok("absent");
  });
  add("controls", [this](std::string_view) {
    const Scene* scene = session_.scene();
    if (!scene) return error("no scene");
    std::string out;
    for (const auto& object : scene->objects()) {
      // Hidden controls are left out. The rest are answered as "ok Canvas/A=h1,h2 Canvas/B=h3",
      // with handlers in the order a tap calls them.
      if (!object->isControl() || !object->shownInTree()) continue;
      if (!out.empty()) out += ' ';
      out += object->path();
      out += '=';
      for (std::size_t i = 0; i < object->taps().size(); ++i) {
        if (i) out += ',';
        out += object->taps()[i].handler->name;
      }
    }
    return out.empty() ? ok() : ok(out);
  });
  // Where a control is drawn and taken: "ok X Y W H" on the canvas.
  add("where", [this](std::string_view path) {
    const HitRegion* region = session_.canvas().hits().control(path);
    if (!region) return error("no control shown at " + std::string(path));
    const Rect& r = region->rect;
    return ok(number(r.x) + " " + number(r.y) + " " + number(r.w) + " " + number(r.h));
  });
  add("quit", [this](std::string_view) {
    finished_ = true;
    return ok();
  });
  addAudioCommands(*this, session_);
  addAdsCommands(*this, session_);
}

// Adding a name again replaces its earlier handler without notice.
void Console::add(std::string name, Command command) { commands_[std::move(name)] = std::move(command); }

std::string Console::frames(long long count) {
  // Ends early once the session stops running. A fatal error then takes precedence over a quit,
  // and the answer does not tell how many frames ran.
  for (long long i = 0; i < count && session_.running(); ++i) session_.step(kFrameSeconds);
  if (session_.fatalError()) return error(*session_.fatalError());
  if (session_.quitRequested()) finished_ = true;
  return ok();
}

std::string Console::execute(std::string_view line) {
  // A # starts a comment wherever it stands, so "pref a#b" asks for the record a. Without one,
  // find gives npos and substr keeps the whole line.
  line = trim(line.substr(0, line.find('#')));
  if (line.empty()) return {};
  std::size_t space = line.find_first_of(" \t");
  std::string_view name = line.substr(0, space);
  // This view points into the caller's line, so a handler must copy whatever it keeps after
  // returning.
  std::string_view argument = space == std::string_view::npos ? std::string_view{} : trim(line.substr(space));
  auto it = commands_.find(name);
  if (it == commands_.end()) return error("unknown command " + std::string(name));
  return it->second(argument);
}

}  // namespace game
