// Resolving ad tags through canned answers: where each chain of wrappers
// ends (the chosen media, or the error code), what it carries into the ad,
// and which Error URLs hear of a failure.
#include <gtest/gtest.h>

#include "support/canned_fetcher.h"
#include "vast/macros.h"
#include "vast/media_choice.h"
#include "vast/tag_resolver.h"

namespace game::testing {
namespace {

using vast::Outcome;
using vast::ResolvedAd;

// Resolves `tag` to its end in one call. The callback stores its answer in the local `result`,
// which is still empty when resolveTag() returns and is filled while settle() delivers the canned
// answers. `video` chooses between asking for a video and asking for a banner image.
Outcome<ResolvedAd> resolve(CannedFetcher& fetcher, const std::string& tag, bool video = true) {
  std::optional<Outcome<ResolvedAd>> result;
  vast::resolveTag(fetcher,
                   vast::TagRequest{.tagUrl = std::string(kCannedBase) + "/" + tag,
                                    .video = video,
                                    .unitId = "tapsum-hse-1/2",
                                    .timeLimit = 5,
                                    .player = {}},
                   [&](Outcome<ResolvedAd> r) { result = std::move(r); });
  EXPECT_FALSE(result) << "answers wait for deliver()";
  fetcher.settle();
  EXPECT_TRUE(result) << "done runs once the answers are in";
  // If the callback never ran, a default failure is returned, so the caller's own checks have
  // something to read instead of an empty optional.
  return result ? std::move(*result) : Outcome<ResolvedAd>(vast::VastFailure{});
}

// One row of the table below. An empty `media` selects the failure branch, and `code` is looked at
// only there, which is why the successful rows give 0. `errorPings` is compared in both branches,
// since a tag can report an error on the way and still end in an advert.
struct Chain {
  const char* name;
  std::string tag;
  std::string media;                    // the chosen file's path, or empty for a failure
  int code;                             // the failure's code
  std::vector<std::string> errorPings;  // paths of the Error URLs that heard it
};

class ResolveTag : public ::testing::TestWithParam<Chain> {};

TEST_P(ResolveTag, EndsInTheAdvertOrTheStandardsError) {
  const Chain& c = GetParam();
  CannedFetcher fetcher;
  // These three tags get their answers here: no answer at all and a status of 500 both end in code
  // 301, while an empty 204 counts as a response without an advert, 303.
  fetcher.answers["http://ads.test/stalled.xml"] = std::nullopt;
  fetcher.answers["http://ads.test/broken.xml"] = HttpAnswer{500, "oops"};
  fetcher.answers["http://ads.test/nothing.xml"] = HttpAnswer{204, ""};
  Outcome<ResolvedAd> ad = resolve(fetcher, c.tag);
  if (c.media.empty()) {
    // The streamed text is evaluated only when the check fails, which is just when there is a
    // value to read.
    ASSERT_FALSE(ad.ok()) << ad.value().uri;
    EXPECT_EQ(ad.failure().code, c.code) << ad.failure().why;
  } else {
    ASSERT_TRUE(ad.ok()) << ad.failure().why;
    EXPECT_EQ(ad.value().uri, std::string(kCannedBase) + c.media);
  }
  std::vector<std::string> errors;
  for (const std::string& ping : fetcher.pings) {
    if (ping.find("error") != std::string::npos) errors.push_back(ping.substr(kCannedBase.size()));
  }
  // Compared as a list, so order counts: the Error URL of the outermost wrapper comes first, and
  // each has the code filled in.
  EXPECT_EQ(errors, c.errorPings);
}

// chain2 passes through five wrappers and still finds its video; chain1 puts one more in front and
// stops with 302, which all six wrappers hear. A loop ends with the same code but pings its URL
// once. FallbackOnNoAd reports 303 for the empty response and then goes on to a playable advert,
// whereas NoFallback stops there. The last argument turns each row's name into the test's name, so
// names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Vast, ResolveTag,
    ::testing::Values(Chain{"Inline", "inline.xml", "/video.mp4", 0, {}},
                      Chain{"Wrapper", "wrapper.xml", "/video.mp4", 0, {}},
                      Chain{"FiveWrappers", "chain2.xml", "/video.mp4", 0, {}},
                      Chain{"SixWrappers",
                            "chain1.xml",
                            "",
                            302,
                            {"/beacon/chain1-error?code=302", "/beacon/chain2-error?code=302",
                             "/beacon/chain3-error?code=302", "/beacon/chain4-error?code=302",
                             "/beacon/chain5-error?code=302", "/beacon/chain6-error?code=302"}},
                      Chain{"Loop", "loop_a.xml", "", 302, {"/beacon/loop-error?code=302"}},
                      Chain{"EmptyResponse", "empty.xml", "", 303, {"/beacon/empty-error?code=303"}},
                      Chain{"NoPlayableMedia", "no_playable.xml", "", 403, {"/beacon/error?code=403"}},
                      Chain{"Malformed", "malformed.xml", "", 100, {}}, Chain{"Stalled", "stalled.xml", "", 301, {}},
                      Chain{"ServerError", "broken.xml", "", 301, {}}, Chain{"NoContent", "nothing.xml", "", 303, {}},
                      Chain{"Refused", "missing.xml", "", 301, {}},
                      Chain{"WrapperAfterOneAllowingNone",
                            "no_more_wrappers.xml",
                            "",
                            300,
                            {"/beacon/strict-error?code=300", "/beacon/wrapper-error?code=300"}},
                      Chain{"FallbackOnNoAd", "fallback.xml", "/video.mp4", 0, {"/beacon/empty-error?code=303"}},
                      Chain{"NoFallback",
                            "no_fallback.xml",
                            "",
                            303,
                            {"/beacon/first-error?code=303", "/beacon/empty-error?code=303"}}),
    [](const auto& info) { return std::string(info.param.name); });

// What the wrapper brings is put before what the inline ad brings, for impressions, tracking and
// click tracking alike. The click-through address and the length are single values.
TEST(ResolveTag, AWrappersBeaconsJoinTheInlineAdsAndItsMacrosAreFilled) {
  CannedFetcher fetcher;
  Outcome<ResolvedAd> ad = resolve(fetcher, "wrapper.xml");
  ASSERT_TRUE(ad.ok()) << ad.failure().why;
  const ResolvedAd& r = ad.value();
  ASSERT_EQ(r.impressions.size(), 2u);
  EXPECT_EQ(r.impressions[0], "http://ads.test/beacon/wrapper-impression");
  EXPECT_EQ(r.errors.size(), 2u);
  std::vector<std::string> starts;
  // Only the "start" events are compared, as one event that both the wrapper and the inline ad
  // track.
  for (const vast::Tracking& t : r.tracking) {
    if (t.event == "start") starts.push_back(t.url);
  }
  EXPECT_EQ(starts, (std::vector<std::string>{"http://ads.test/beacon/wrapper-start", "http://ads.test/beacon/start"}));
  EXPECT_EQ(r.clickTracking,
            (std::vector<std::string>{"http://ads.test/beacon/wrapper-click", "http://ads.test/beacon/click"}));
  EXPECT_EQ(r.clickThrough, "https://example.com/counting-game");
  EXPECT_DOUBLE_EQ(r.seconds, 4);
  // The exact list of requests: the wrapper, then the tag it names, and nothing fetched twice.
  EXPECT_EQ(fetcher.gets, (std::vector<std::string>{"http://ads.test/wrapper.xml", "http://ads.test/inline.xml"}));
}

TEST(ResolveTag, ABannerTakesTheFirstImageItCanShow) {
  CannedFetcher fetcher;
  Outcome<ResolvedAd> ad = resolve(fetcher, "banner.xml", false);
  ASSERT_TRUE(ad.ok()) << ad.failure().why;
  EXPECT_EQ(ad.value().uri, "http://ads.test/banner.png") << "no frontend shows svg";
  EXPECT_EQ(ad.value().type, "image/png");
  EXPECT_FALSE(ad.value().video);
  // The same inline.xml resolves to a video in the table above. Asked for as a banner it has no
  // image to show, so it fails instead of handing over the video.
  Outcome<ResolvedAd> noImage = resolve(fetcher, "inline.xml", false);
  ASSERT_FALSE(noImage.ok());
  EXPECT_EQ(noImage.failure().code, vast::kTraffickingError);
}

TEST(MediaChoice, PicksThePlayableFileClosestToTheScreen) {
  // Builds a file with progressive delivery unless told otherwise, so a row spells out only what
  // it is about.
  auto file = [](const char* url, const char* type, int w, int h, int rate, const char* delivery = "progressive") {
    return vast::MediaFile{.url = url, .type = type, .delivery = delivery, .width = w, .height = h, .bitrate = rate};
  };
  struct Case {
    const char* name;
    std::vector<vast::MediaFile> files;
    std::optional<std::string> chosen;
  };
  // In the first row 360x640 beats 720x1280 although it is listed second. In the second row the
  // 360x640 file at bitrate 9000 loses to a 180x320 one at 400, so a file over the bitrate limit
  // is passed over before sizes are compared. Type, delivery and URL scheme rule a file out in the
  // same way, even when that leaves nothing to play.
  const Case cases[] = {
      {"closest size",
       {file("http://a/big", "video/mp4", 720, 1280, 2000), file("http://a/fit", "video/mp4", 360, 640, 800)},
       "http://a/fit"},
      {"too high a bitrate loses",
       {file("http://a/fast", "video/mp4", 360, 640, 9000), file("http://a/ok", "video/webm", 180, 320, 400)},
       "http://a/ok"},
      {"only types we play", {file("http://a/flv", "video/x-flv", 360, 640, 500)}, std::nullopt},
      {"no streaming", {file("http://a/hls", "video/mp4", 360, 640, 500, "streaming")}, std::nullopt},
      {"only http(s)",
       {file("file:///a", "video/mp4", 360, 640, 500), file("javascript:x", "video/mp4", 360, 640, 500)},
       std::nullopt},
      {"a tie keeps the listed order",
       {file("http://a/1", "video/mp4", 360, 640, 0), file("http://a/2", "video/mp4", 360, 640, 0)},
       "http://a/1"},
      {"none", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<vast::MediaFile> chosen = vast::chooseMediaFile(c.files, vast::PlayerAbilities{});
    // Compares URLs, which differ within each row, and turns "nothing chosen" into an empty
    // optional so that it can be compared too.
    EXPECT_EQ(chosen ? std::optional<std::string>(chosen->url) : std::nullopt, c.chosen) << c.name;
  }
}

TEST(Macros, AreFilledPerRequestAndOnlyWhereTheUrlAsks) {
  vast::MacroValues values{.cacheBusting = "01234567",
                           .timestamp = "2026-12-24T21:00:00.000Z",
                           .unitId = "tapsum-hse-1/2",
                           .errorCode = 303};
  struct Case {
    const char* url;
    const char* expanded;
  };
  // Values are percent-encoded as they go in: the colons of the time become %3A and the slash of
  // the unit id %2F. A name in brackets that is not known, and a bracket that is never closed,
  // stay as they are.
  for (Case c : {Case{"http://a/x?cb=[CACHEBUSTING]", "http://a/x?cb=01234567"},
                 Case{"http://a/x?t=[TIMESTAMP]", "http://a/x?t=2026-12-24T21%3A00%3A00.000Z"},
                 Case{"http://a/e?c=[ERRORCODE]&u=[TAPSUM_UNIT_ID]", "http://a/e?c=303&u=tapsum-hse-1%2F2"},
                 Case{"http://a/plain", "http://a/plain"}, Case{"http://a/[OTHER]/[", "http://a/[OTHER]/["}}) {
    EXPECT_EQ(vast::expandMacros(c.url, values), c.expanded) << c.url;
  }
  // The generated values differ from run to run, so only their form is checked: eight digits, and
  // 24 characters as in "2026-12-24T21:00:00.000Z".
  vast::MacroValues now = vast::macroValuesNow("u");
  EXPECT_EQ(now.cacheBusting.size(), 8u);
  EXPECT_EQ(now.cacheBusting.find_first_not_of("0123456789"), std::string::npos);
  EXPECT_EQ(now.timestamp.size(), 24u);
  EXPECT_EQ(vast::expandMacros("http://a/[ERRORCODE]", now), "http://a/[ERRORCODE]") << "no code, no change";
}

}  // namespace
}  // namespace game::testing
