#pragma once
// A Fetcher with canned answers, keyed by URL without its query: the VAST
// fixtures (with {{base}} as http://ads.test), a status, or a failure. Every
// get and ping is logged; answers wait for deliver(), as the real one's do.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/fetcher.h"
#include "support/temp_dir.h"

namespace game::testing {

inline const std::filesystem::path kVastFixtures = std::filesystem::path(__FILE__).parent_path().parent_path() /
                                                   "vast" / "fixtures";
inline constexpr std::string_view kCannedBase = "http://ads.test";

inline std::string withoutQuery(const std::string& url) { return url.substr(0, url.find('?')); }

class CannedFetcher final : public Fetcher {
 public:
  CannedFetcher() {
    for (const auto& entry : std::filesystem::directory_iterator(kVastFixtures)) {
      std::string text = readFile(entry.path());
      for (std::size_t at = text.find("{{base}}"); at != std::string::npos; at = text.find("{{base}}", at)) {
        text.replace(at, 8, kCannedBase);
      }
      answers[std::string(kCannedBase) + "/" + entry.path().filename().string()] = HttpAnswer{200, text};
    }
  }

  void get(const std::string& url, double, std::size_t maxBytes, Done done) override {
    gets.push_back(url);
    auto it = answers.find(withoutQuery(url));
    Result<HttpAnswer> answer = fail("connection refused");
    if (it != answers.end() && it->second) {
      answer = it->second->body.size() > maxBytes ? Result<HttpAnswer>(fail("too large"))
                                                  : Result<HttpAnswer>(*it->second);
    } else if (it != answers.end()) {
      answer = fail("no answer within the time limit");
    }
    owed_.emplace_back(std::move(done), std::move(answer));
  }
  void ping(const std::string& url) override { pings.push_back(url); }
  void deliver() override {
    auto owed = std::move(owed_);
    owed_.clear();
    for (auto& [done, answer] : owed) done(std::move(answer));
  }
  // Delivers until nothing more is owed (each answer may ask for the next).
  void settle() {
    while (!owed_.empty()) deliver();
  }

  // Pings without their queries, in order.
  std::vector<std::string> pingPaths() const {
    std::vector<std::string> out;
    for (const std::string& p : pings) out.push_back(withoutQuery(p).substr(kCannedBase.size()));
    return out;
  }

  // nullopt: the request times out.
  std::map<std::string, std::optional<HttpAnswer>> answers;
  std::vector<std::string> gets;
  std::vector<std::string> pings;

 private:
  std::vector<std::pair<Done, Result<HttpAnswer>>> owed_;
};

}  // namespace game::testing
