// The window's video player: the picture it gives for a time is the video's
// picture at that time, in its place; its sound reaches the device only
// unmuted; a creative that cannot play says why and shows nothing.
#include "frontends/sdl/video_player.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "frontends/sdl/sample_queue.h"
#include "support/creatives.h"
#include "support/http_server.h"

namespace game::testing {
namespace {

struct Rgb {
  int r, g, b;
};
constexpr Rgb kRed{255, 0, 0}, kBlue{0, 0, 255};

class VideoPlayerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    made_ = makeSplitVideo(*dir_ / "split.mp4") && makeSplitVideo(*dir_ / "served.mp4", "-movflags +faststart");
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(made_) << "ffmpeg could not make the test video"; }

  static std::string video() { return fileUri(*dir_ / "split.mp4"); }

  // Asks a streaming player until it shows a picture at least `seconds` in,
  // or it fails (a bound of many seconds, for a loaded machine).
  static const VideoFrame* waitFor(VideoPlayer& player, double seconds) {
    for (int i = 0; i < 2000; ++i) {
      const VideoFrame* frame = player.frameAt(seconds);
      if ((frame && frame->seconds >= seconds - 0.05) || player.failure()) return frame;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return player.frameAt(seconds);
  }

  static ::testing::AssertionResult near(const VideoFrame& f, int x, int y, Rgb want) {
    const std::uint8_t* p = f.rgba.data() + (static_cast<std::size_t>(y) * f.width + x) * 4;
    if (std::abs(p[0] - want.r) < 40 && std::abs(p[1] - want.g) < 40 && std::abs(p[2] - want.b) < 40) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is " << int{p[0]} << "," << int{p[1]} << ","
                                         << int{p[2]};
  }

  static TempDir* dir_;
  static bool made_;
};
TempDir* VideoPlayerTest::dir_ = nullptr;
bool VideoPlayerTest::made_ = false;

TEST_F(VideoPlayerTest, ThePictureAtATimeIsTheVideosPictureThen) {
  struct Case {
    VideoPlayer::Timing timing;
    double seconds;
    Rgb left, right;
  } cases[] = {
      {VideoPlayer::Timing::Exact, 0.5, kRed, kBlue},
      {VideoPlayer::Timing::Exact, 1.5, kBlue, kRed},
      {VideoPlayer::Timing::Streaming, 0.5, kRed, kBlue},
      {VideoPlayer::Timing::Streaming, 1.5, kBlue, kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.timing == VideoPlayer::Timing::Exact ? "exact" : "streaming") << " at "
                                      << c.seconds << " s");
    VideoPlayer player(video(), c.timing, nullptr, 0);
    const VideoFrame* frame = c.timing == VideoPlayer::Timing::Exact ? player.frameAt(c.seconds)
                                                                     : waitFor(player, c.seconds);
    ASSERT_NE(frame, nullptr) << player.failure().value_or("no picture");
    EXPECT_LE(frame->seconds, c.seconds) << "never a picture from later on";
    EXPECT_GT(frame->seconds, c.seconds - 0.05) << "the picture of that time, not an older one";
    ASSERT_EQ(frame->width, 320);
    ASSERT_EQ(frame->height, 240);
    ASSERT_EQ(frame->rgba.size(), 320u * 240 * 4);
    EXPECT_TRUE(near(*frame, 40, 120, c.left));
    EXPECT_TRUE(near(*frame, 280, 120, c.right));
    EXPECT_FALSE(player.failure());
  }
}

TEST_F(VideoPlayerTest, ExactTimingGoesBackToTheStartWhenAskedForAnEarlierTime) {
  VideoPlayer player(video(), VideoPlayer::Timing::Exact, nullptr, 0);
  ASSERT_NE(player.frameAt(1.5), nullptr);
  const VideoFrame* frame = player.frameAt(0.2);
  ASSERT_NE(frame, nullptr);
  EXPECT_LE(frame->seconds, 0.2);
  EXPECT_TRUE(near(*frame, 40, 120, kRed));
  frame = player.frameAt(60);
  ASSERT_NE(frame, nullptr) << "past its end the last picture stays";
  EXPECT_TRUE(near(*frame, 40, 120, kBlue));
}

TEST_F(VideoPlayerTest, ItsSoundReachesTheDeviceOnlyUnmuted) {
  for (bool muted : {false, true}) {
    SCOPED_TRACE(muted ? "muted" : "unmuted");
    SampleQueue sound(std::size_t{4} * 44100);
    VideoPlayer player(video(), VideoPlayer::Timing::Exact, &sound, 44100);
    player.setMuted(muted);
    ASSERT_NE(player.frameAt(1.0), nullptr);
    std::vector<std::int16_t> mixed(sound.size(), 0);
    sound.mixInto(mixed);
    const int loudest = mixed.empty() ? 0 : std::abs(*std::max_element(mixed.begin(), mixed.end()));
    if (muted) {
      EXPECT_TRUE(mixed.empty()) << mixed.size() << " samples";
    } else {
      EXPECT_GT(mixed.size(), 44100u * 8 / 10) << "about a second of the tone at the device's rate";
      EXPECT_LT(mixed.size(), 44100u * 13 / 10);
      EXPECT_GT(loudest, 3000) << "the tone, not silence";
    }
  }
}

TEST_F(VideoPlayerTest, ACreativeThatCannotPlaySaysWhyAndShowsNothing) {
  dir_->write("text.mp4", "this is no video at all");
  std::string whole = readFile(*dir_ / "split.mp4");
  dir_->write("cut.mp4", whole.substr(0, 600));
  ASSERT_TRUE(makeWithFfmpeg(*dir_ / "tone.m4a", "-f lavfi -i sine=frequency=440:d=1 -c:a aac"));
  struct Case {
    const char* what;
    std::string uri;
  } cases[] = {
      {"a text file", fileUri(*dir_ / "text.mp4")},
      {"a video cut short", fileUri(*dir_ / "cut.mp4")},
      {"sound without pictures", fileUri(*dir_ / "tone.m4a")},
      {"a file not there", fileUri(*dir_ / "missing.mp4")},
      {"a protocol we do not play", "ftp://example.com/video.mp4"},
      {"a file on another host", "file://elsewhere/video.mp4"},
  };
  for (const Case& c : cases) {
    for (auto timing : {VideoPlayer::Timing::Exact, VideoPlayer::Timing::Streaming}) {
      SCOPED_TRACE(::testing::Message() << c.what
                                        << (timing == VideoPlayer::Timing::Exact ? ", exact" : ", streaming"));
      VideoPlayer player(c.uri, timing, nullptr, 0);
      const VideoFrame* frame = timing == VideoPlayer::Timing::Exact ? player.frameAt(1) : waitFor(player, 1);
      EXPECT_EQ(frame, nullptr);
      ASSERT_TRUE(player.failure());
      EXPECT_NE(player.failure()->find(c.uri), std::string::npos) << *player.failure();
    }
  }
}

TEST_F(VideoPlayerTest, OverHttpTheNetworkNeverHoldsUpAFrame) {
  HttpServer server;
  server.add("/advert.mp4", "video/mp4", readFile(*dir_ / "served.mp4"));
  server.hold("/advert.mp4");
  ASSERT_FALSE(server.url("/").empty()) << "no loopback server";
  VideoPlayer player(server.url("/advert.mp4"), VideoPlayer::Timing::Streaming, nullptr, 0);
  // The server has not answered: the frame goes on without a picture.
  EXPECT_EQ(player.frameAt(0.5), nullptr);
  EXPECT_FALSE(player.failure());
  server.release();
  const VideoFrame* frame = waitFor(player, 1.5);
  ASSERT_NE(frame, nullptr) << player.failure().value_or("no picture");
  EXPECT_TRUE(near(*frame, 40, 120, kBlue));
  EXPECT_TRUE(near(*frame, 280, 120, kRed));

  VideoPlayer missing(server.url("/missing.mp4"), VideoPlayer::Timing::Streaming, nullptr, 0);
  EXPECT_EQ(waitFor(missing, 1), nullptr);
  ASSERT_TRUE(missing.failure()) << "a 404 cannot play";
  EXPECT_NE(missing.failure()->find("/missing.mp4"), std::string::npos) << *missing.failure();
}

}  // namespace
}  // namespace game::testing
