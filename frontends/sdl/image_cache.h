#pragma once
// Banner images from an ad server, decoded once into a texture kept per URI.
// A file: image is read at once; an http(s) one is fetched on a thread of
// its own (or at once when `waitForLoads`, offscreen, so a screenshot shows
// it) and decoded on the main thread when it has come.
#include <SDL.h>

#include <atomic>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "frontends/sdl/media_decoders.h"

namespace game {

class ImageCache final : public ImageSource {
 public:
  ImageCache(SDL_Renderer* renderer, bool waitForLoads);
  ~ImageCache() override;
  ImageCache(const ImageCache&) = delete;
  ImageCache& operator=(const ImageCache&) = delete;

  const Image* get(const std::string& uri) override;
  bool takeArrived() override;
  std::vector<std::pair<std::string, std::string>> takeFailures() override;

 private:
  struct Entry {
    Image image;
    bool loading = false;
  };
  struct Fetched {
    std::string uri;
    std::optional<std::string> bytes;  // nullopt: `why` says what went wrong
    std::string why;
  };
  static constexpr std::size_t kKept = 16;          // distinct images held at once
  static constexpr std::size_t kLargest = 2 << 20;  // bytes an image may have

  void fetch(const std::string& uri);
  void decode(const std::string& uri, const std::string& bytes);
  void takeFetched();
  Fetched download(const std::string& uri);

  SDL_Renderer* renderer_;
  const bool waitForLoads_;
  std::map<std::string, Entry> entries_;
  std::vector<std::pair<std::string, std::string>> failures_;
  bool arrived_ = false;

  std::atomic<bool> cancel_{false};
  std::mutex mutex_;
  std::vector<Fetched> fetched_;  // filled by the fetching threads
  struct Loader {
    std::atomic<bool> done{false};
    std::thread thread;
  };
  std::list<Loader> loaders_;  // a list: a loader's flag stays put while its thread runs
};

}  // namespace game
