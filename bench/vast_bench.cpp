// The VAST client's costs: parsing a typical InLine response (one Linear,
// five media files, ten tracking events) must stay well under a frame; a
// five-deep wrapper chain resolved over libcurl from tools/adserver on this
// machine has no goal, it shows what the wrappers' round trips cost.
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <thread>

#include "support/ad_server_process.h"
#include "support/canned_fetcher.h"
#include "vast/curl_fetcher.h"
#include "vast/tag_resolver.h"
#include "vast/vast_document.h"

namespace {

using namespace game;
using namespace game::testing;

void BM_VastParseInline(benchmark::State& state) {
  std::string text = readFile(kVastFixtures / "inline.xml");
  for (std::size_t at = text.find("{{base}}"); at != std::string::npos; at = text.find("{{base}}", at)) {
    text.replace(at, 8, kCannedBase);
  }
  for (auto _ : state) {
    vast::Outcome<vast::Document> doc = vast::parseVast(text);
    benchmark::DoNotOptimize(doc);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.SetLabel("goal 200us");
}
BENCHMARK(BM_VastParseInline);

void BM_VastFiveWrappersOverHttp(benchmark::State& state) {
  AdServerProcess server;
  if (!server.running()) {
    state.SkipWithError("tools/adserver did not start");
    return;
  }
  vast::CurlFetcher fetcher(0);
  for (auto _ : state) {
    std::optional<bool> filled;
    vast::resolveTag(fetcher,
                     vast::TagRequest{.tagUrl = server.url() + "/chain2.xml",
                                      .video = true,
                                      .unitId = "tapsum-hse-1/2",
                                      .timeLimit = 5,
                                      .player = {}},
                     [&](const vast::Outcome<vast::ResolvedAd>& ad) { filled = ad.ok(); });
    while (!filled) {
      fetcher.deliver();
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    if (!*filled) state.SkipWithError("the chain did not resolve");
  }
}
BENCHMARK(BM_VastFiveWrappersOverHttp)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
