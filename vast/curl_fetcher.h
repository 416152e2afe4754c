#pragma once
// The native Fetcher: libcurl on one worker thread. Requests queue up and run
// side by side there; answers wait until deliver() on the main thread. Only
// http and https are fetched, redirects included.
#include <memory>

#include "platform/fetcher.h"

namespace game::vast {

class CurlFetcher final : public Fetcher {
 public:
  // At its end the fetcher gives beacons still in flight up to
  // `drainSeconds` to go out, then drops them.
  explicit CurlFetcher(double drainSeconds = 1.0);
  ~CurlFetcher() override;
  CurlFetcher(const CurlFetcher&) = delete;
  CurlFetcher& operator=(const CurlFetcher&) = delete;

  void get(const std::string& url, double timeoutSeconds, std::size_t maxBytes, Done done) override;
  void ping(const std::string& url) override;
  void deliver() override;

  class Worker;

 private:
  std::unique_ptr<Worker> worker_;
};

// libcurl's fetcher lives in a module the session loads only when a unit
// has an ad tag: its file, and the entry that makes a fetcher with the
// default drain (the caller owns it).
inline constexpr const char* kCurlModuleFile = "tapsum-curl.so";
inline constexpr const char* kCurlModuleEntry = "tapsum_make_curl_fetcher";
using MakeCurlFetcher = Fetcher* (*)();

}  // namespace game::vast
