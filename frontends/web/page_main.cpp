// The game in a browser page: the same session as the desktop, with its
// records in local storage and its sound in Web Audio, stepped by the
// page's animation frames. The page (frontends/web/page.js) draws and feeds input.
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "frontends/console/console.h"
#include "frontends/web/compiled_scenes.h"
#include "frontends/web/page_fetcher.h"
#include "frontends/web/page_frame.h"
#include "frontends/web/web_audio.h"
#include "house_ads/settings_file.h"
#include "json/json_value.h"
#include "platform/text_keys.h"
#include "platform/web_url.h"
#include "records/browser_texts.h"
#include "records/local_storage.h"
#include "session/game_session.h"
#include "session/options.h"
#include "text/text_catalogue.h"

EM_JS(void, tapsum_page_warn, (const char* text), { console.warn(UTF8ToString(text)); });
// The browser's languages, best first and comma-separated ("tr-TR,en-US").
EM_JS(void, tapsum_browser_languages, (char* out, int size), {
  var tags = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ''];
  stringToUTF8(tags.join(','), out, size);
});
EM_JS(void, tapsum_page_quit, (), {
  if (window.tapsumPage) window.tapsumPage.quit();
});
// The page's history and notes follow the scene (history.js, update_note.js).
EM_JS(void, tapsum_page_scene, (const char* path), {
  if (window.tapsumPage) window.tapsumPage.scene(UTF8ToString(path));
});
EM_JS(void, tapsum_page_answered, (int id, int status, const char* body, const char* error), {
  if (window.tapsumFetch) window.tapsumFetch.answered(id, status, UTF8ToString(body), UTF8ToString(error));
});
EM_JS(void, tapsum_page_fatal, (const char* text), {
  if (window.tapsumPage) window.tapsumPage.fatal(UTF8ToString(text));
});
// The frame loop stops; the page wakes it after `seconds` (none when
// negative), or at the next input or when it is shown again.
EM_JS(void, tapsum_page_sleep, (double seconds), {
  if (window.tapsumPage) window.tapsumPage.sleep(seconds);
});
// The loop runs again: the page forgets its timer and says how many
// milliseconds of the sleep it was hidden.
EM_JS(double, tapsum_page_awake, (), { return window.tapsumPage ? window.tapsumPage.awake() : 0; });

namespace game {
namespace {

constexpr std::string_view kIconScene = "Icons/AppIcon";

// Longer gaps (a hidden tab, a debugger stop) count as one short frame, so
// the game never leaps through its timers at once.
constexpr double kLongestFrame = 0.1;
constexpr double kFrame = 1.0 / 60.0;
// How long the run's ad tags file may take to come.
constexpr double kAdTagsSeconds = 10;

// Warnings to the browser's console.
class PageWarnings final : public Warnings {
 public:
  void warn(std::string_view message) override { tapsum_page_warn(std::string(message).c_str()); }
};

struct Page {
  PageWarnings warnings;
  BrowserTexts storage;
  PageFetcher fetcher;  // before the session, whose ad server uses it
  PageUrlOpener opener;
  std::unique_ptr<GameSession> session;
  std::unique_ptr<Console> console;
  std::unique_ptr<PageFrame> frame;
  double lastMs = -1;
  bool stopped = false;
  std::string sceneShown;  // the scene the page was last told of
  // Between frames: input came, so the next frame runs even when the
  // picture stays.
  bool input = false;
  // The loop sleeps while nothing can change: until input, or for the game
  // seconds in `sleepFor`, a frame short of the next thing due.
  bool asleep = false;
  std::optional<double> sleepFor;
  std::string answer;
  // The last tapsum_text, apart from the answer: the page asks for texts
  // while a command runs (a scene shown), before its answer is read.
  std::string text;
  // The display settings the page told before the game started.
  std::optional<Canvas::Appearance> appearance;
};

Page* page = nullptr;

void stop(const std::string& why) {
  page->stopped = true;
  tapsum_page_fatal(why.c_str());
}

bool checkRunning() {
  if (page->stopped) return false;
  GameSession& session = *page->session;
  if (session.fatalError()) {
    stop(*session.fatalError());
    return false;
  }
  // A page cannot close itself: quitting stops the game (its records are
  // saved after every step) and the page offers to start again.
  if (session.quitRequested()) {
    page->stopped = true;
    tapsum_page_quit();
    return false;
  }
  return true;
}

void reportScene() {
  const Scene* scene = page->session->scene();
  if (!scene || scene->path() == page->sceneShown) return;
  page->sceneShown = std::string(scene->path());
  tapsum_page_scene(page->sceneShown.c_str());
}

EM_BOOL onAnimationFrame(double timeMs, void*) {
  if (!checkRunning()) return EM_FALSE;
  double seconds = page->lastMs < 0 ? 0 : std::clamp((timeMs - page->lastMs) / 1000.0, 0.0, kLongestFrame);
  page->lastMs = timeMs;
  page->fetcher.deliver();
  page->session->stepShown(seconds);
  if (!checkRunning()) return EM_FALSE;
  reportScene();
  bool painted = page->frame->draw();
  if (std::exchange(page->input, false) || painted || page->fetcher.hasReady()) return EM_TRUE;
  // Nothing changed and nothing is due within the next frames: the page
  // waits, and wakes a frame before the next thing due, so that comes in a
  // frame as it would have.
  std::optional<double> due = page->session->secondsUntilDue();
  if (due && *due < 2 * kFrame) return EM_TRUE;
  page->asleep = true;
  page->sleepFor = due ? std::optional(*due - kFrame) : std::nullopt;
  tapsum_page_sleep(page->sleepFor.value_or(-1));
  return EM_FALSE;
}

// The launch check of every scene and the settings, run after the first
// frame.
void checkScenes(void*) {
  if (page->stopped) return;
  if (Result<void> checked = page->session->checkOwed(); !checked) stop(checked.error());
}

// The first scene opens before the others are checked, so its frame shows
// at once; the check follows it, and a broken scene stops the game then
// with the message the desktop gives.
void startGame(const Options& options, GameSession::Services services) {
  services.fetcher = &page->fetcher;
  services.urlOpener = &page->opener;
  auto started = GameSession::startFirstSceneFirst(options, page->warnings, std::move(services));
  if (!started) {
    stop(started.error());
    return;
  }
  page->session = std::move(*started);
  if (page->appearance) page->session->setAppearance(*page->appearance);
  page->console = std::make_unique<Console>(*page->session);
  page->frame = std::make_unique<PageFrame>(*page->session);
  // A creative the page cannot show: the ad server that sent it hears so.
  page->frame->onMediaFailed([](const std::string& uri, const std::string& why) {
    page->warnings.warn(why);
    page->session->mediaFailed(uri);
  });
  if (onAnimationFrame(emscripten_get_now(), nullptr))
    emscripten_request_animation_frame_loop(onAnimationFrame, nullptr);
  emscripten_set_timeout(checkScenes, 0, nullptr);
}

// The run's ad tags file as fetched, read as --ad-tags reads one.
Result<AdTags> adTagsFrom(const std::string& url, Result<HttpAnswer> answer) {
  if (!answer) return fail(url + ": cannot fetch the ad tags file (" + answer.error() + ")");
  if (answer->status != 200) {
    return fail(url + ": cannot fetch the ad tags file (HTTP status " + std::to_string(answer->status) + ")");
  }
  return parseAdTags(answer->body, url);
}

// Before any input and on the page's timer: the game time the sleep took
// passes in one step, in which nothing was due, and the loop runs again.
// A sleep until input takes no game time (the frame after it is one frame
// long), and time hidden counts as a hidden page's frames do.
void wake() {
  page->input = true;
  if (!page->asleep) return;
  page->asleep = false;
  const double hiddenMs = tapsum_page_awake();
  const double nowMs = emscripten_get_now();
  if (page->sleepFor) {
    const double visible = std::max(0.0, (nowMs - page->lastMs - hiddenMs) / 1000.0);
    page->session->step(std::min(visible, *page->sleepFor));
    page->lastMs = hiddenMs > 0 ? nowMs - kLongestFrame * 1000 : nowMs;
  } else {
    page->lastMs = nowMs - kFrame * 1000;
  }
  if (!checkRunning()) return;
  emscripten_request_animation_frame_loop(onAnimationFrame, nullptr);
}

// The frame an input goes to, with a sleeping page woken for it (the time
// it slept passes first); null once the game has stopped.
PageFrame* frameForInput() {
  if (!page || !page->frame || page->stopped) return nullptr;
  wake();
  return page->stopped ? nullptr : page->frame.get();
}

}  // namespace

}  // namespace game

extern "C" {

// One console line, answered as the headless console answers it; the page's
// test hook drives the game with these.
EMSCRIPTEN_KEEPALIVE const char* tapsum_command(const char* line) {
  using game::page;
  if (!page || !page->console) return "error the game has not started";
  if (!page->stopped) game::wake();
  page->answer = page->console->execute(line);
  if (page->frame && !page->stopped) {
    game::reportScene();
    page->frame->draw();
  }
  return page->answer.c_str();
}

// Another tab of the page saved the records: take its changes, so this
// tab's next save does not write back what it did not change.
EMSCRIPTEN_KEEPALIVE void tapsum_records_changed() {
  using game::page;
  if (!page || !page->session) return;
  if (!page->stopped) game::wake();
  page->session->takeOthersRecords();
}

// The page's timer ran out, the page is shown again, or a fetch answered
// (before the game starts, the run's ad tags).
EMSCRIPTEN_KEEPALIVE void tapsum_wake() {
  using game::page;
  if (!page || page->stopped) return;
  if (page->session) {
    game::wake();
  } else {
    page->fetcher.deliver();
  }
}

// Pointer input in logical canvas coordinates; `kind` as in frontends/web/site/page.js.
EMSCRIPTEN_KEEPALIVE void tapsum_pointer(int kind, float x, float y) {
  if (game::PageFrame* frame = game::frameForInput()) frame->pointer(static_cast<game::PageFrame::Pointer>(kind), x, y);
}

// 0 when the game has stopped and takes no keys.
EMSCRIPTEN_KEEPALIVE int tapsum_key(int key) {
  game::PageFrame* frame = game::frameForInput();
  if (!frame) return 0;
  frame->key(static_cast<game::PageFrame::Key>(key));
  return 1;
}

// The shown text under `key` (one of platform/text_keys.h) in the player's
// language, or "" for a key the code does not name.
EMSCRIPTEN_KEEPALIVE const char* tapsum_text(const char* key) {
  using game::page;
  for (const game::TextKey& text : game::texts::kAll) {
    if (text.key != key) continue;
    if (!page || !page->session) return text.english.data();  // a literal, ending in NUL
    page->text = page->session->engine().texts().get(text);
    return page->text.c_str();
  }
  return "";
}

// The page's <video> or <img> could not show a creative.
EMSCRIPTEN_KEEPALIVE void tapsum_media_failed(const char* uri, const char* why) {
  using game::page;
  if (page && page->frame) page->frame->mediaFailed(uri, why);
}

// For the page's tests: a creative over every frame at the canvas rect
// X Y W H (an empty `uri` takes it away), and a fetch through the page's
// fetcher whose answer reaches the page's tapsumFetch.answered(id, ...).
EMSCRIPTEN_KEEPALIVE void tapsum_test_media(const char* uri, const char* type, float x, float y, float w, float h,
                                            int muted) {
  using game::page;
  if (!page || !page->frame) return;
  page->frame->setTestMedia(uri, type, {x, y, w, h}, muted != 0);
  if (!page->stopped) page->frame->draw();
}

EMSCRIPTEN_KEEPALIVE void tapsum_test_fetch(int id, const char* url, int maxBytes) {
  using game::page;
  if (!page) return;
  // Answered at a frame: a sleeping page wakes for it, as for input.
  if (page->session && !page->stopped) game::wake();
  page->fetcher.get(url, 10, static_cast<std::size_t>(maxBytes), [id](game::Result<game::HttpAnswer> answer) {
    if (answer) {
      tapsum_page_answered(id, answer->status, answer->body.c_str(), "");
    } else {
      tapsum_page_answered(id, 0, "", answer.error().c_str());
    }
  });
}

// The page's screen reader layer used its control at `path`, or moved the
// focus to it: the same tap, and the same focus ring, as the canvas's.
EMSCRIPTEN_KEEPALIVE void tapsum_activate(const char* path) {
  if (game::PageFrame* frame = game::frameForInput()) frame->activate(path);
}

EMSCRIPTEN_KEEPALIVE void tapsum_focus(const char* path) {
  if (game::PageFrame* frame = game::frameForInput()) frame->focus(path);
}

// The player's display settings, as the page's media queries read them.
EMSCRIPTEN_KEEPALIVE void tapsum_appearance(int reducedMotion, int highContrast) {
  using game::page;
  if (!page) return;
  page->appearance = {.reducedMotion = reducedMotion != 0, .highContrast = highContrast != 0};
  if (!page->session) return;
  page->session->setAppearance(*page->appearance);
  if (!page->frame || page->stopped) return;
  game::wake();  // a flash held or let go may have frames to play
  if (!page->stopped) page->frame->draw();
}

// The current scene, the text of every shown text element, where the
// controls and the adverts are drawn and which control has the keyboard
// focus, as JSON.
EMSCRIPTEN_KEEPALIVE const char* tapsum_state() {
  using game::page;
  if (!page || !page->session || !page->session->scene()) return "{}";
  game::GameSession& session = *page->session;
  const game::Scene& scene = *session.scene();
  // Of a path given twice the last stays, as the answer has always had it.
  game::JsonObject texts;
  for (const auto& object : scene.objects()) {
    if (object->shownInTree() && object->textPart())
      texts.push_back({std::string(object->path()), object->textPart()->text()});
  }
  // Where each tappable control and each advert is drawn, so a test can
  // touch it.
  game::JsonObject controls;
  game::JsonObject adverts;
  if (page->frame) {
    for (const game::HitRegion& r : session.canvas().hits().regions()) {
      game::JsonArray rect{r.rect.x, r.rect.y, r.rect.w, r.rect.h};
      if (r.action == game::HitRegion::Action::Control) {
        controls.push_back({r.path, std::move(rect)});
      } else if (r.path.starts_with("advert/")) {
        adverts.push_back({r.path, std::move(rect)});
      }
    }
  }
  const game::JsonValue state(
      game::JsonObject{{"scene", scene.path()},
                       {"texts", std::move(texts)},
                       {"controls", std::move(controls)},
                       {"adverts", std::move(adverts)},
                       {"focused", page->frame ? session.canvas().focused() : std::string_view()}});
  page->answer = state.dump();
  return page->answer.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
  using namespace game;
  page = new Page();
  Options options;
  // The texts follow the browser's languages until the player chooses in the menu.
  char languages[256] = {};
  tapsum_browser_languages(languages, sizeof languages);
  options.language = std::string(languageOfBrowser(languages));
  // The icon maker (frontends/web/site/icon.html) has the game draw its icon scene.
  bool icon = argc > 1 && std::string_view(argv[1]) == "--icon";
  if (icon) options.scene = std::string(kIconScene);
  GameSession::Services services;
  services.scenes = std::make_unique<MemorySceneSource>(compiledScenes());
  services.audioDevice = std::make_unique<WebAudio>();
  services.recordsStorage = std::make_unique<LocalStorage>(page->storage, "tapsum.prefs");
  if (icon) {
    auto started = GameSession::start(options, page->warnings, std::move(services));
    if (!started) {
      stop(started.error());
      return 0;
    }
    page->session = std::move(*started);
    page->frame = std::make_unique<PageFrame>(*page->session);
    page->frame->draw();
    return 0;
  }
  int arg = 1;
  // The page's ?seed=N and ?adLatency=S, which page.js passes first: the
  // numbers drawn and the house adverts' answers timed as the desktop's
  // --seed N and --ad-latency S have them.
  for (; argc > arg + 1; arg += 2) {
    const std::string_view flag = argv[arg];
    const std::string_view text = argv[arg + 1];
    if (flag == "--seed") {
      options.seed = parseSeed(text);
      if (!options.seed) {
        stop("?seed \"" + std::string(text) + "\" is not " + std::string(kSeedTakes));
        return 0;
      }
    } else if (flag == "--ad-latency") {
      options.adLatency = parseAdLatency(text);
      if (!options.adLatency) {
        stop("?adLatency \"" + std::string(text) + "\" is not " + std::string(kAdLatencyTakes));
        return 0;
      }
    } else {
      break;
    }
  }
  // A run's own ad tags (page.js passes the page's ?adTags=URL): the game
  // starts once they have been fetched and read.
  if (argc > arg + 1 && std::string_view(argv[arg]) == "--ad-tags") {
    const std::string url = argv[arg + 1];
    if (!isWebUrl(url)) {
      stop("?adTags \"" + url + "\" is not an http or https URL");
      return 0;
    }
    page->fetcher.get(url, kAdTagsSeconds, kMaxSettingsBytes,
                      [url, options, services = std::make_shared<GameSession::Services>(std::move(services))](
                          Result<HttpAnswer> answer) {
                        Result<AdTags> tags = adTagsFrom(url, std::move(answer));
                        if (!tags) {
                          stop(tags.error());
                          return;
                        }
                        services->adTags = std::move(tags).value();
                        startGame(options, std::move(*services));
                      });
    return 0;
  }
  startGame(options, std::move(services));
  return 0;
}
