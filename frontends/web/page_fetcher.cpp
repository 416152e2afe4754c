#include "frontends/web/page_fetcher.h"

#include <emscripten.h>

#include <utility>

// frontends/web/site/advert_fetch.js does the work.
EM_JS(void, tapsum_page_fetch, (int id, const char* url, double timeoutMs, double maxBytes), {
  if (window.tapsumFetch) window.tapsumFetch.get(id, UTF8ToString(url), timeoutMs, maxBytes);
});
EM_JS(void, tapsum_page_fetch_body, (int id, char* into), { HEAPU8.set(window.tapsumFetch.take(id), into); });
EM_JS(void, tapsum_page_ping, (const char* url), { window.tapsumFetch.ping(UTF8ToString(url)); });
EM_JS(void, tapsum_page_open, (const char* url), { window.tapsumFetch.open(UTF8ToString(url)); });

namespace game {

namespace {

bool isHttp(const std::string& url) { return url.starts_with("http://") || url.starts_with("https://"); }

}  // namespace

int PageFetcher::nextId_ = 1;

std::map<int, PageFetcher::Waiting>& PageFetcher::waiting() {
  static std::map<int, Waiting> requests;
  return requests;
}

PageFetcher::PageFetcher() = default;

PageFetcher::~PageFetcher() {
  // Answers still on their way find no one and are dropped.
  std::erase_if(waiting(), [this](const auto& w) { return w.second.fetcher == this; });
}

void PageFetcher::get(const std::string& url, double timeoutSeconds, std::size_t maxBytes, Done done) {
  if (!isHttp(url)) {
    ready_.emplace_back(std::move(done), fail("cannot fetch " + url + ": not an http or https URL"));
    return;
  }
  const int id = nextId_++;
  waiting().emplace(id, Waiting{this, std::move(done)});
  tapsum_page_fetch(id, url.c_str(), timeoutSeconds * 1000, static_cast<double>(maxBytes));
}

void PageFetcher::ping(const std::string& url) {
  if (isHttp(url)) tapsum_page_ping(url.c_str());
}

void PageFetcher::arrived(int id, Result<HttpAnswer> answer) {
  auto found = waiting().find(id);
  if (found == waiting().end()) return;
  found->second.fetcher->ready_.emplace_back(std::move(found->second.done), std::move(answer));
  waiting().erase(found);
}

void PageFetcher::deliver() {
  // A `done` may start another fetch: those wait for the next deliver().
  auto ready = std::exchange(ready_, {});
  for (auto& [done, answer] : ready) done(std::move(answer));
}

void PageUrlOpener::open(const std::string& url) {
  if (isHttp(url)) tapsum_page_open(url.c_str());
}

}  // namespace game

extern "C" {

// The page's script with the answer to a fetch: its status and the length
// of its body, which is copied in from the script, or (status 0) why there
// is none.
EMSCRIPTEN_KEEPALIVE void tapsum_fetch_done(int id, int status, int length, const char* error) {
  if (status == 0) {
    game::PageFetcher::arrived(id, game::fail(error));
    return;
  }
  game::HttpAnswer answer{status, std::string(static_cast<std::size_t>(length), '\0')};
  if (length > 0) tapsum_page_fetch_body(id, answer.body.data());
  game::PageFetcher::arrived(id, std::move(answer));
}

}  // extern "C"
