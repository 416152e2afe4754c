#pragma once
// How the advert client reaches an ad server: libcurl in the window and the
// console, the browser's fetch on the page. A fetch never blocks a frame:
// answers wait until deliver() hands them over on the main thread.
#include <cstddef>
#include <functional>
#include <string>

#include "platform/result.h"

namespace game {

struct HttpAnswer {
  int status = 0;    // the HTTP status
  std::string body;  // at most the size the request allowed
};

class Fetcher {
 public:
  virtual ~Fetcher() = default;
  using Done = std::function<void(Result<HttpAnswer>)>;
  // Starts a GET of an http(s) URL. `done` runs once, from deliver(), with
  // the answer or one line saying why there is none (a timeout, a refused
  // connection, a body over `maxBytes`).
  virtual void get(const std::string& url, double timeoutSeconds, std::size_t maxBytes, Done done) = 0;
  // Sends a beacon: a GET whose answer nobody reads.
  virtual void ping(const std::string& url) = 0;
  // Runs the `done` of every answer that has arrived; called between frames.
  virtual void deliver() = 0;
};

}  // namespace game
