// The libcurl fetcher against tools/adserver: answers come only from
// deliver(), with the status and body, or one line saying why there is none
// (a refused scheme, a time limit, a body over the size allowed); beacons
// reach the server in the order they were sent.
#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "support/ad_server_process.h"
#include "vast/curl_fetcher.h"

namespace game::testing {
namespace {

struct Get {
  const char* name;
  std::string path;  // after the server's URL; a whole URL when it has "://"
  double timeout;
  std::size_t maxBytes;
  int status;           // 0: no answer
  const char* problem;  // what the failure says, for no answer
};

TEST(CurlFetcher, AnswersEachGetFromDeliverOnly) {
  AdServerProcess server({"--stall", "/stall.xml", "--fail", "/broken.xml"});
  ASSERT_TRUE(server.running());
  const Get gets[] = {
      {"a file", "/empty.xml", 5, 4096, 200, ""},
      {"a missing file", "/nothing-here.xml", 5, 4096, 404, ""},
      {"a failing path", "/broken.xml", 5, 4096, 500, ""},
      {"a stalled path", "/stall.xml", 0.3, 4096, 0, "no answer within"},
      {"too large", "/inline.xml", 5, 100, 0, "larger than 100 bytes"},
      {"not http", "ftp://127.0.0.1/empty.xml", 5, 4096, 0, "is not an http(s) URL"},
  };
  std::vector<std::optional<Result<HttpAnswer>>> answers(std::size(gets));
  {
    vast::CurlFetcher fetcher;
    for (std::size_t i = 0; i < std::size(gets); ++i) {
      const Get& g = gets[i];
      std::string url = g.path.find("://") == std::string::npos ? server.url() + g.path : g.path;
      fetcher.get(url, g.timeout, g.maxBytes, [&answers, i](Result<HttpAnswer> a) { answers[i] = std::move(a); });
    }
    for (const auto& a : answers) EXPECT_FALSE(a) << "nothing arrives before deliver()";
    auto done = [&] {
      return std::all_of(answers.begin(), answers.end(), [](const auto& a) { return a.has_value(); });
    };
    for (int i = 0; i < 1000 && !done(); ++i) {
      fetcher.deliver();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  for (std::size_t i = 0; i < std::size(gets); ++i) {
    const Get& g = gets[i];
    SCOPED_TRACE(g.name);
    ASSERT_TRUE(answers[i]);
    const Result<HttpAnswer>& a = *answers[i];
    if (g.status == 0) {
      ASSERT_FALSE(a.ok());
      EXPECT_NE(a.error().find(g.problem), std::string::npos) << a.error();
    } else {
      ASSERT_TRUE(a.ok()) << a.error();
      EXPECT_EQ(a->status, g.status);
    }
  }
  ASSERT_TRUE(answers[0]->ok());
  EXPECT_NE((*answers[0])->body.find(server.url() + "/beacon/empty-error"), std::string::npos)
      << "the server put its own URL in: " << (*answers[0])->body;
}

TEST(CurlFetcher, SendsBeaconsInOrderAndLetsThemFinishAtItsEnd) {
  AdServerProcess server;
  ASSERT_TRUE(server.running());
  {
    vast::CurlFetcher fetcher;
    for (const char* name : {"one", "two", "three", "four", "five"}) fetcher.ping(server.url() + "/beacon/" + name);
    fetcher.ping("file:///etc/passwd");
  }
  EXPECT_EQ(server.paths(),
            (std::vector<std::string>{"/beacon/one", "/beacon/two", "/beacon/three", "/beacon/four", "/beacon/five"}));
}

}  // namespace
}  // namespace game::testing
