// The window draws an ad server's creative fitted into its Media command's
// rect, proportions kept, over the box beneath; a creative that cannot be
// shown leaves the box and is told once.
#include "frontends/sdl/media_painter.h"

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontends/sdl/draw_list_renderer.h"
#include "frontends/sdl/sdl_audio.h"
#include "platform/warnings.h"
#include "support/creatives.h"
#include "support/http_server.h"

namespace game::testing {
namespace {

struct Rgb {
  int r, g, b;
};
constexpr Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kLime{0, 255, 0}, kMagenta{255, 0, 255};
// The same grey twice: this one goes into the draw command, kBox is what the pixel probes expect.
// They must change together.
constexpr Color kBoxColor{90, 90, 90, 255};
constexpr Rgb kBox{90, 90, 90};
constexpr Rgb kBackground{9, 14, 26};  // the letterbox bars outside the canvas's boxes
// A square, so a 4:3 video fills its width and leaves bands of the box above and below, which the
// probes look for.
constexpr Rect kVideoArea{30, 130, 300, 300};
constexpr Rect kBannerSlot{20, 580, 320, 50};

class MediaPainting : public ::testing::Test {
 protected:
  // The creatives are made once and shared by the tests. The chain stops at the first one that
  // cannot be made, and made_ carries that result to SetUp, which fails each test with a message.
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    made_ = makeSplitVideo(*dir_ / "split.mp4") && makeSplitImage(*dir_ / "wide.png", 640, 50) &&
            makeWithFfmpeg(*dir_ / "lime.mp4",
                           "-f lavfi -i color=lime:s=320x240:r=30:d=1 -c:v libx264 -pix_fmt yuv420p") &&
            makeSplitImage(*dir_ / "tall.jpg", 100, 100);
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(made_) << "ffmpeg could not make the test creatives";
    // The canvas at its own size: a canvas point is one pixel.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kCanvasWidth, kCanvasHeight, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(surface_, nullptr);
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(sdl_, nullptr);
    renderer_ = std::make_unique<DrawListRenderer>(sdl_);
    // Exact mode lets a test probe the pixels right after a single draw. The server test turns it
    // off and waits for the picture instead.
    renderer_->media().setExact(true);
    // Collects the URI of every failure told, in order, so tests can check both which creative
    // failed and how often. The reason must name the URI as well.
    renderer_->media().onFailed([this](const std::string& uri, const std::string& why) {
      failures_.push_back(uri);
      EXPECT_NE(why.find(uri), std::string::npos) << why;
    });
  }
  void TearDown() override {
    // Order matters: the painter goes before the SDL renderer it draws with, and that before the
    // surface it draws into. The null checks are needed because TearDown also runs after an ASSERT
    // stopped SetUp halfway.
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
  }

  // A box, and a creative over it in the same rect.
  void draw(Rect rect, const std::string& uri, std::string_view type, double seconds) {
    DrawList list;
    DrawCommand box;
    box.rect = rect;
    box.fill = kBoxColor;
    list.add(box);
    DrawCommand media;
    media.kind = DrawCommand::Kind::Media;
    media.rect = rect;
    // The last field is the mute flag, so creatives drawn through this helper are unmuted.
    media.media = {uri, type, seconds, false};
    list.add(media);
    renderer_->render(list, kCanvasWidth, kCanvasHeight);
    // SDL may hold drawing commands back in a batch. near() reads the surface's memory directly,
    // so they have to be carried out first.
    SDL_RenderFlush(sdl_);
  }

  ::testing::AssertionResult near(float x, float y, Rgb want) const {
    const int px = static_cast<int>(x), py = static_cast<int>(y);
    // In ABGR8888 on a little-endian machine the bytes of a pixel lie as red, green, blue, alpha.
    // Rows are stepped by pitch, which may be more than four bytes times the width. Nothing checks
    // bounds, so a probe must lie on the canvas.
    const auto* p = static_cast<const std::uint8_t*>(surface_->pixels) +
                    static_cast<std::size_t>(py) * surface_->pitch + static_cast<std::size_t>(px) * 4;
    // The margin allows for lossy video and jpeg colours and for scaling, yet keeps the expected
    // colours apart: the box's 90,90,90 and the background's 9,14,26 differ by at least 64 in each
    // channel.
    if (std::abs(p[0] - want.r) < 40 && std::abs(p[1] - want.g) < 40 && std::abs(p[2] - want.b) < 40) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel " << px << "," << py << " is " << int{p[0]} << "," << int{p[1]}
                                         << "," << int{p[2]};
  }

  static TempDir* dir_;
  static bool made_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<DrawListRenderer> renderer_;
  std::vector<std::string> failures_;
};
TempDir* MediaPainting::dir_ = nullptr;
bool MediaPainting::made_ = false;

TEST_F(MediaPainting, ACreativeIsFittedIntoItsRectOverTheBox) {
  struct Probe {
    float x, y;
    Rgb want;
  };
  // The cases share one renderer and run in order, so each also checks that the picture before it
  // is gone. The second swaps red and blue: a frame kept from 0.5 seconds would fail at 1.5.
  struct Case {
    const char* what;
    Rect rect;
    std::string file;
    std::string_view type;
    double seconds;
    // Probes sit close to the fitted edges. The video in kVideoArea spans y 167.5 to 392.5, so 170
    // and 390 are picture while 135 and 425 are box; the square jpeg spans x 155 to 205, so 160
    // and 200 are picture.
    std::vector<Probe> probes;
  } cases[] = {
      // 320x240 into 300x300: 300x225, bands of 37.5 above and below.
      {"a video's first second",
       kVideoArea,
       "split.mp4",
       "video/mp4",
       0.5,
       {{40, 280, kRed}, {320, 280, kBlue}, {180, 135, kBox}, {180, 425, kBox}, {180, 20, kBackground}}},
      {"the same video a second on",
       kVideoArea,
       "split.mp4",
       "video/mp4",
       1.5,
       {{40, 280, kBlue}, {320, 280, kRed}, {40, 170, kBlue}, {320, 390, kRed}}},
      {"another video in its place", kVideoArea, "lime.mp4", "video/mp4", 0.5, {{40, 280, kLime}, {320, 280, kLime}}},
      // 640x50 into 320x50: 320x25, bands of 12.5.
      {"a wide banner image",
       kBannerSlot,
       "wide.png",
       "image/png",
       0,
       {{30, 605, kLime}, {330, 605, kMagenta}, {180, 583, kBox}, {180, 627, kBox}}},
      // 100x100 into 320x50: 50x50 in the middle, bands of 135 at the sides.
      {"a square jpeg",
       kBannerSlot,
       "tall.jpg",
       "image/jpeg",
       0,
       {{160, 605, kLime}, {200, 605, kMagenta}, {60, 605, kBox}, {300, 605, kBox}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    draw(c.rect, fileUri(*dir_ / c.file), c.type, c.seconds);
    for (const Probe& p : c.probes) EXPECT_TRUE(near(p.x, p.y, p.want));
  }
  EXPECT_TRUE(failures_.empty());
}

TEST_F(MediaPainting, ACreativeThatCannotBeShownLeavesTheBoxAndIsToldOnce) {
  // These files exist and can be read but hold plain text, so they fail at decoding, unlike the
  // missing ones.
  dir_->write("broken.png", "no picture here");
  dir_->write("broken.mp4", "no video here");
  struct Case {
    const char* what;
    std::string uri;
    std::string_view type;
  } cases[] = {
      {"a broken image", fileUri(*dir_ / "broken.png"), "image/png"},
      {"a missing image", fileUri(*dir_ / "missing.gif"), "image/gif"},
      {"an image by a protocol we do not fetch", "ftp://example.com/a.png", "image/png"},
      {"a broken video", fileUri(*dir_ / "broken.mp4"), "video/mp4"},
      {"a missing video", fileUri(*dir_ / "missing.mp4"), "video/mp4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    failures_.clear();
    // Three frames at different times, as a playing advert would give; the comparison below allows
    // one report for all three.
    for (double seconds : {0.5, 0.6, 0.7}) draw(kVideoArea, c.uri, c.type, seconds);
    EXPECT_TRUE(near(180, 280, kBox));
    EXPECT_EQ(failures_, std::vector<std::string>{c.uri});
  }
}

TEST_F(MediaPainting, AnImageFromAServerShowsWhenItHasCome) {
  HttpServer server;
  server.add("/banner.png", "image/png", readFile(*dir_ / "wide.png"));
  // Held before the first draw, so the answer cannot arrive before the checks on the loading
  // state.
  server.hold("/banner.png");
  ASSERT_FALSE(server.url("/").empty()) << "no loopback server";
  renderer_->media().setExact(false);  // as in the window
  const std::string uri = server.url("/banner.png");
  draw(kBannerSlot, uri, "image/png", 0);
  EXPECT_TRUE(near(30, 605, kBox)) << "while it loads the slot shows";
  EXPECT_FALSE(renderer_->media().changed());
  server.release();
  // Waits at most about ten seconds (2000 times 5 ms); if the picture never comes, the probes
  // below fail.
  for (int i = 0; i < 2000 && !renderer_->media().changed(); ++i) SDL_Delay(5);
  draw(kBannerSlot, uri, "image/png", 0);
  EXPECT_TRUE(near(30, 605, kLime));
  EXPECT_TRUE(near(330, 605, kMagenta));

  const std::string missing = server.url("/missing.png");
  // Draws on every turn, so the count below also covers repeated frames of a failing address.
  for (int i = 0; i < 2000 && failures_.empty(); ++i) {
    draw(kBannerSlot, missing, "image/png", 0);
    SDL_Delay(5);
  }
  EXPECT_EQ(failures_, std::vector<std::string>{missing}) << "a 404 is told once";
  EXPECT_TRUE(near(30, 605, kBox));
}

TEST_F(MediaPainting, AVideosSoundStopsWhenMutedOrWhenItsAdvertEnds) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  struct Collected final : Warnings {
    void warn(std::string_view) override {}
  } warnings;
  SdlAudio audio(warnings);
  renderer_->media().setSound(&audio);
  SampleQueue* sound = audio.videoSound();
  ASSERT_NE(sound, nullptr);
  const std::string uri = fileUri(*dir_ / "split.mp4");

  draw(kVideoArea, uri, "video/mp4", 1.0);
  // The dummy device drains it at its own pace; a second of sound was queued.
  EXPECT_GT(sound->size(), 0u) << "unmuted, the tone is queued for the device";

  // Built by hand because draw() has no way to mute.
  DrawList list;
  DrawCommand muted;
  muted.kind = DrawCommand::Kind::Media;
  muted.rect = kVideoArea;
  muted.media = {uri, "video/mp4", 1.5, true};
  list.add(muted);
  renderer_->render(list, kCanvasWidth, kCanvasHeight);
  EXPECT_EQ(sound->size(), 0u) << "muted: what was queued goes and nothing more comes";

  // Unmuted again first, so that the empty list ends a sounding advert and not one already silent.
  draw(kVideoArea, uri, "video/mp4", 1.6);
  renderer_->render(DrawList{}, kCanvasWidth, kCanvasHeight);
  EXPECT_EQ(sound->size(), 0u) << "the advert ended: its sound with it";
  // audio is destroyed when this body ends, before TearDown resets the renderer, so the painter
  // must let go of it here.
  renderer_->media().setSound(nullptr);
}

}  // namespace
}  // namespace game::testing
