#pragma once
// The page's way to an ad server: the browser's fetch (frontends/web/site/
// advert_fetch.js), its answers kept until deliver() hands them over
// between frames, and click-throughs opened in a new tab.
#include <map>
#include <string>
#include <vector>

#include "platform/fetcher.h"
#include "platform/url_opener.h"

namespace game {

class PageFetcher final : public Fetcher {
 public:
  PageFetcher();
  ~PageFetcher() override;
  PageFetcher(const PageFetcher&) = delete;
  PageFetcher& operator=(const PageFetcher&) = delete;

  void get(const std::string& url, double timeoutSeconds, std::size_t maxBytes, Done done) override;
  void ping(const std::string& url) override;
  void deliver() override;
  // Answers wait for the next deliver(): the page must not sleep on them.
  bool hasReady() const { return !ready_.empty(); }

  // From the page's script: the answer to request `id`, or why there is none.
  static void arrived(int id, Result<HttpAnswer> answer);

 private:
  struct Waiting {
    PageFetcher* fetcher;
    Done done;
  };
  static std::map<int, Waiting>& waiting();
  static int nextId_;
  std::vector<std::pair<Done, Result<HttpAnswer>>> ready_;
};

class PageUrlOpener final : public UrlOpener {
 public:
  // Opens http(s) URLs only, each in a tab of its own.
  void open(const std::string& url) override;
};

}  // namespace game
