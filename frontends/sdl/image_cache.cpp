/*
 * Turns image URIs into textures and keeps them for drawing. A file is read and decoded within the
 * call; an http image is downloaded on its own thread, unless the cache was told to wait, and its
 * bytes pass through `fetched_` under `mutex_`. The public calls collect them with takeFetched and
 * decode them there, so textures are made on the caller's thread. The entries, failures and
 * arrival flag have no lock: use the cache from one thread.
 */
#include "frontends/sdl/image_cache.h"

#include <SDL_image.h>
#include <curl/curl.h>

#include <fstream>
#include <iterator>

#include "frontends/sdl/media_uri.h"

namespace game {

namespace {

constexpr long kTimeoutSeconds = 10;

struct Download {
  std::string bytes;
  std::size_t limit = 0;
  const std::atomic<bool>* cancel = nullptr;
};

// A count short of `n` makes curl stop the transfer. Checking before the append keeps `bytes`
// within the limit; exactly the limit still passes.
std::size_t keep(char* data, std::size_t size, std::size_t count, void* into) {
  auto& d = *static_cast<Download*>(into);
  const std::size_t n = size * count;
  if (d.bytes.size() + n > d.limit) return 0;  // too big: curl stops with a write error
  d.bytes.append(data, n);
  return n;
}

// A nonzero answer aborts the transfer.
int progress(void* into, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Download*>(into)->cancel->load() ? 1 : 0;
}

}  // namespace

ImageCache::ImageCache(SDL_Renderer* renderer, bool waitForLoads) : renderer_(renderer), waitForLoads_(waitForLoads) {}

ImageCache::~ImageCache() {
  // Set before the joins, so that running downloads stop early instead of using up their timeout.
  cancel_ = true;
  for (Loader& loader : loaders_) loader.thread.join();
  for (auto& [uri, entry] : entries_) {
    if (entry.image.texture) SDL_DestroyTexture(entry.image.texture);
  }
}

// Null while the image loads and after it failed. A failed entry stays, so it is not fetched again
// until the cache is cleared. The pointer is good until such a clearing.
const ImageCache::Image* ImageCache::get(const std::string& uri) {
  takeFetched();
  auto found = entries_.find(uri);
  if (found == entries_.end()) {
    if (entries_.size() >= kKept) {
      // Adverts rotate through a few images: past that, start the cache afresh.
      std::erase_if(entries_, [](auto& e) {
        // A loading entry stays so its result still finds it; the cache may therefore exceed
        // kKept.
        if (e.second.loading) return false;
        if (e.second.image.texture) SDL_DestroyTexture(e.second.image.texture);
        return true;
      });
    }
    found = entries_.emplace(uri, Entry{}).first;
    fetch(uri);
  }
  const Entry& entry = found->second;
  return entry.image.texture ? &entry.image : nullptr;
}

void ImageCache::fetch(const std::string& uri) {
  if (auto path = filePathOf(uri)) {
    std::ifstream in(*path, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    // The iterators bypass the stream's state, so this catches a file that did not open.
    if (!in.good() && !in.eof()) {
      failures_.emplace_back(uri, "cannot show " + uri + ": the file cannot be read");
    } else if (bytes.size() > kLargest) {
      failures_.emplace_back(uri, "cannot show " + uri + ": the image is too big");
    } else {
      decode(uri, bytes);
    }
    return;
  }
  if (!isHttpUri(uri)) {
    failures_.emplace_back(uri, "cannot show " + uri + ": not an http, https or file URI");
    return;
  }
  if (waitForLoads_) {
    Fetched got = download(uri);
    if (got.bytes) {
      decode(uri, *got.bytes);
    } else {
      failures_.emplace_back(uri, got.why);
    }
    return;
  }
  entries_[uri].loading = true;
  Loader& loader = loaders_.emplace_back();
  // The thread writes to `loader.done` by reference, so `loaders_` must not move its elements
  // while it runs. `uri` is copied, as the caller's may be gone by then.
  loader.thread = std::thread([this, uri, &done = loader.done] {
    Fetched got = download(uri);
    std::lock_guard lock(mutex_);
    fetched_.push_back(std::move(got));
    done = true;
    // Wakes a window sleeping until input: the picture has changed.
    SDL_Event wake{};
    wake.type = SDL_USEREVENT;
    SDL_PushEvent(&wake);
  });
}

ImageCache::Fetched ImageCache::download(const std::string& uri) {
  Fetched got{uri, std::nullopt, {}};
  CURL* curl = curl_easy_init();
  if (!curl) {
    got.why = "cannot show " + uri + ": cannot start a download";
    return got;
  }
  Download d{{}, kLargest, &cancel_};
  curl_easy_setopt(curl, CURLOPT_URL, uri.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTimeoutSeconds);
  // Without this curl may use signals for timeouts, which do not suit threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &keep);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &d);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &d);
  // curl calls the progress function only with this off, and cancelling depends on it.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  CURLcode done = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  // An answer such as 404 is still CURLE_OK here, hence the separate status test.
  if (done != CURLE_OK) {
    got.why = "cannot show " + uri + ": " +
              (done == CURLE_WRITE_ERROR ? std::string("the image is too big") : curl_easy_strerror(done));
  } else if (status < 200 || status > 299) {
    got.why = "cannot show " + uri + ": the server answered " + std::to_string(status);
  } else {
    got.bytes = std::move(d.bytes);
  }
  return got;
}

void ImageCache::takeFetched() {
  std::vector<Fetched> fetched;
  {
    std::lock_guard lock(mutex_);
    fetched.swap(fetched_);
  }
  // A thread whose image has come is ending or has ended.
  std::erase_if(loaders_, [](Loader& loader) {
    // A thread that finishes just after the swap is joined here too; its result waits in
    // `fetched_` for the next call.
    if (!loader.done) return false;
    loader.thread.join();
    return true;
  });
  for (Fetched& got : fetched) {
    auto entry = entries_.find(got.uri);
    if (entry == entries_.end()) continue;
    entry->second.loading = false;
    if (got.bytes) {
      decode(got.uri, *got.bytes);
    } else {
      failures_.emplace_back(got.uri, got.why);
    }
  }
}

void ImageCache::decode(const std::string& uri, const std::string& bytes) {
  // The stream reads `bytes` in place, and the 1 has IMG_Load_RW close it.
  SDL_Surface* surface = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
  if (!texture) {
    // SDL_image shares SDL's error text, so this also explains a texture that could not be made.
    failures_.emplace_back(uri, "cannot show " + uri + ": " + IMG_GetError());
    if (surface) SDL_FreeSurface(surface);
    return;
  }
  Entry& entry = entries_[uri];
  entry.image = {texture, surface->w, surface->h};
  SDL_FreeSurface(surface);
  arrived_ = true;
}

bool ImageCache::takeArrived() {
  // Collecting first lets an image that has just finished downloading count at once; each report
  // clears the flag.
  takeFetched();
  return std::exchange(arrived_, false);
}

std::vector<std::pair<std::string, std::string>> ImageCache::takeFailures() {
  takeFetched();
  return std::exchange(failures_, {});
}

}  // namespace game
