// The real binary against tools/adserver: a level's hint through a VAST
// rewarded video in --headless, with its beacons in the server's log in
// order and once each; a stalled or failing server is the house network's
// no fill within the time limit; a click-through that is not http(s) is
// never opened.
#include <algorithm>

#include <gtest/gtest.h>

#include "support/ad_server_process.h"
#include "support/run_game.h"

namespace game::testing {
namespace {

// Runs the game from a script of console commands while an ad server process answers its tag
// requests, then compares the answers and the requests the server recorded. args writes the tag
// JSON into the test's TempDir and returns the command line, with a fixed seed and the data folder
// under that same directory. The server has to be started first, because its url() becomes part of
// the JSON. The tests follow a video from fill to refill, four tags that yield no video, and a
// click-through with another scheme.
std::vector<std::string> args(const TempDir& dir, const std::string& tags) {
  dir.write("tags.json", tags);
  return {"--data-dir", (dir / "data").string(), "--seed",    "5",
          "--scene",    "Scenes/EasyScene",      "--ad-tags", (dir / "tags.json").string()};
}

TEST(VastEndToEnd, AHintsVideoFromTheAdServerSendsItsBeaconsInOrderOnceEach) {
  AdServerProcess server;
  ASSERT_TRUE(server.running());
  TempDir dir;
  // The raw strings cut the JSON inside the quoted tag: the first ends just after its opening
  // quote, the server's url goes in, and the second closes the quote. A script entry in braces is
  // a label and its command; the labels are needed because "ads" is sent four times and the
  // answers are looked up by label.
  ScriptRun run = runScript(args(dir, R"({"video": ")" + server.url() + R"(/wrapper.xml?cb=[CACHEBUSTING]"})"),
                            {"frames 1",
                             "ad-wait",
                             {"banner fill time", "wait 1.2"},
                             {"ads filled", "ads"},
                             "tap Canvas/Hint1Panel/Hint1",
                             {"ads in the video", "ads"},
                             "ad-click",
                             {"the video plays", "wait 4.1"},
                             {"close at the end", "ad-close"},
                             {"ads after the video", "ads"},
                             {"the next video", "ad-wait"},
                             {"ads refilled", "ads"}});
  ASSERT_TRUE(run.answeredAll()) << run.errors;
  // The video goes from loaded through showing and loading to loaded again, while the banner and
  // the interstitial count stay as they were. It is already loading right after the close, before
  // "ad-wait" is sent for the next one.
  expectAnswers(run, {{"ad-wait", "ok"},
                      {"ads filled", "ok banner=loaded video=loaded interstitials=1"},
                      {"tap Canvas/Hint1Panel/Hint1", "ok"},
                      {"ads in the video", "ok banner=loaded video=showing interstitials=1"},
                      {"ad-click", "ok opened https://example.com/counting-game"},
                      {"close at the end", "ok"},
                      {"ads after the video", "ok banner=loaded video=loading interstitials=1"},
                      {"the next video", "ok"},
                      {"ads refilled", "ok banner=loaded video=loaded interstitials=1"}});
  EXPECT_EQ(run.exitCode, 0) << run.errors;

  // Passing position 0 to rfind makes it a prefix test, and "/beacon/" has 8 characters, so
  // substr(8) leaves the bare beacon name.
  std::vector<std::string> beacons;
  for (const std::string& path : server.paths()) {
    if (path.rfind("/beacon/", 0) == 0) beacons.push_back(path.substr(8));
  }
  // Comparing whole vectors catches a missing, repeated or misplaced beacon alike. Where wrapper
  // and ad both have a beacon, the wrapper's comes first. The clicks stand between start and
  // firstQuartile because the script sends "ad-click" before it lets the video play for 4.1
  // seconds.
  EXPECT_EQ(beacons, (std::vector<std::string>{"wrapper-impression", "impression", "creativeView", "wrapper-start",
                                               "start", "wrapper-click", "click", "firstQuartile", "midpoint",
                                               "thirdQuartile", "wrapper-complete", "complete"}));
  // begin() and end() must come from the same vector, and the iterator found below points into it
  // until the last check on it.
  const std::vector<std::string> requests = server.requests();
  auto impression = std::find_if(requests.begin(), requests.end(),
                                 [](const std::string& r) { return r.rfind("GET /beacon/impression?", 0) == 0; });
  ASSERT_NE(impression, requests.end());
  // %2F is a percent-encoded slash, so this also requires the id to be escaped for the query and
  // not pasted in raw.
  EXPECT_NE(impression->find("unit=tapsum-hse-4417203958126630%2F1000000002"), std::string::npos)
      << "the unit id goes where the tag asks for it: " << *impression;
  EXPECT_EQ(impression->find("[CACHEBUSTING]"), std::string::npos) << *impression;
  const std::vector<std::string> paths = server.paths();
  // The first request fills the video that is watched, the second the one loaded after the close.
  EXPECT_EQ(std::count(paths.begin(), paths.end(), "/wrapper.xml"), 2) << "one tag request a video";
}

TEST(VastEndToEnd, AStalledOrFailingServerIsNoFillWithinTheTimeLimit) {
  // The two options make the server stall on one path and fail on another; the empty and the
  // malformed tag are served without an option.
  AdServerProcess server({"--stall", "/stall.xml", "--fail", "/broken.xml"});
  ASSERT_TRUE(server.running());
  for (const char* tag : {"/stall.xml", "/broken.xml", "/empty.xml", "/malformed.xml"}) {
    SCOPED_TRACE(tag);
    TempDir dir;
    // The wait of 1.2 seconds is longer than the half second the tag is given, so even the stalled
    // request has been given up when "ads" is asked.
    ScriptRun run = runScript(args(dir, R"({"video": ")" + server.url() + tag + R"(", "timeoutSeconds": 0.5})"),
                              {"frames 1", "ad-wait", "wait 1.2", "ads", "tap Canvas/Hint1Panel/Hint1",
                               "shown Canvas/Hint1Panel", "shown Canvas/Hint2Panel", "ad-click"});
    ASSERT_TRUE(run.answeredAll()) << run.errors;
    // The tap is answered ok, so its panel was still shown at that moment; "ok false" afterwards
    // means the tap closed it although no video came. The second panel stays hidden, and the error
    // for "ad-click" shows that no advert took the screen.
    expectAnswers(run, {{"ad-wait", "ok"},
                        {"ads", "ok banner=loaded video=failed interstitials=1"},
                        {"tap Canvas/Hint1Panel/Hint1", "ok"},
                        {"shown Canvas/Hint1Panel", "ok false"},
                        {"shown Canvas/Hint2Panel", "ok false"},
                        {"ad-click", "error no advert is showing"}});
  }
}

TEST(VastEndToEnd, AClickThroughThatIsNotHttpIsNeverOpened) {
  AdServerProcess server;
  ASSERT_TRUE(server.running());
  TempDir dir;
  // The tap comes before "ad-click" because a click needs an advert that is showing; without one
  // the answer would be a different error.
  ScriptRun run = runScript(args(dir, R"({"video": ")" + server.url() + R"(/skippable.xml"})"),
                            {"frames 1", "ad-wait", "tap Canvas/Hint1Panel/Hint1", "ad-click"});
  ASSERT_TRUE(run.answeredAll()) << run.errors;
  expectAnswers(run, {{"tap Canvas/Hint1Panel/Hint1", "ok"},
                      {"ad-click",
                       "error the click-through \"ftp://example.com/not-a-web-page\" is not an http(s) "
                       "URL; it was not opened"}});
}

}  // namespace
}  // namespace game::testing
