// The game binary drawing offscreen with its window's renderer: what the
// pictures show where the scene layout puts it, taps and keys in canvas
// coordinates, the audio device's pause, and starting without a display.
#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/scene_file.h"
#include "support/ad_server_process.h"
#include "support/creatives.h"
#include "support/game_process.h"
#include "support/png_image.h"
#include "support/run_game.h"

namespace game::testing {
namespace {

std::string value(const std::string& answer) { return answer.size() > 3 ? answer.substr(3) : ""; }

struct Box {
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive; empty when x1 < x0
  int count = 0;
  bool empty() const { return count == 0; }
  float cx() const { return (x0 + x1) / 2.0f; }
  float cy() const { return (y0 + y1) / 2.0f; }
  int width() const { return x1 - x0 + 1; }
};

// The bounding box of the pixels in `r` (shrunk by `inset`) that pass `ink`.
template <typename Ink>
Box inkIn(const PngImage& image, const Rect& r, int inset, Ink ink) {
  Box box;
  for (int y = static_cast<int>(r.y) + inset; y < static_cast<int>(r.y + r.h) - inset; ++y) {
    for (int x = static_cast<int>(r.x) + inset; x < static_cast<int>(r.x + r.w) - inset; ++x) {
      if (!ink(image.at(x, y))) continue;
      if (box.count++ == 0) box.x0 = box.x1 = x, box.y0 = box.y1 = y;
      box.x0 = std::min(box.x0, x), box.x1 = std::max(box.x1, x);
      box.y0 = std::min(box.y0, y), box.y1 = std::max(box.y1, y);
    }
  }
  return box;
}

auto near(int r, int g, int b, int tolerance = 24) {
  return [=](const Pixel& p) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
  };
}
// How many pixels of `r` differ between two pictures of one size.
int changedIn(const PngImage& a, const PngImage& b, const Rect& r) {
  int changed = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y) {
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
      Pixel p = a.at(x, y), q = b.at(x, y);
      changed += p.r != q.r || p.g != q.g || p.b != q.b;
    }
  }
  return changed;
}

const auto kWhiteInk = [](const Pixel& p) { return p.r > 225 && p.g > 225 && p.b > 225; };

class OffscreenWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Mesa and the audio probe write under HOME; SDL gets devices that need
    // no hardware, and the software renderer for stable pixels.
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
      ::setenv(name, home_.path().c_str(), 1);
    }
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_RENDER_DRIVER", "software", 1);
  }

  std::unique_ptr<GameProcess> start(const std::string& scene, const std::string& seed = "11") {
    return std::make_unique<GameProcess>(std::vector<std::string>{"--data-dir", (data_ / "d").string(), "--seed", seed,
                                                                  "--scene", scene},
                                         "--offscreen");
  }

  // Rectangles as the scene files lay them out.
  static Rect layout(const std::string& scene, const std::string& path) {
    Result<SceneTemplate> read = readSceneFile(TAPSUM_SCENES_DIR, scene);
    if (!read) {
      ADD_FAILURE() << read.error();
      return {};
    }
    const SceneTemplate& t = *read;
    for (const ObjectDef& o : t.objects) {
      if (o.path == path && o.rect) return *o.rect;
    }
    ADD_FAILURE() << "no rectangle for " << path << " in " << scene;
    return {};
  }
  // Where the game draws and takes the control at `path` now: a board's
  // candidates are dealt to places of their column at each level start.
  static Rect drawn(GameProcess& game, const std::string& path) {
    std::istringstream in(value(game.ask("where " + path)));
    Rect r;
    in >> r.x >> r.y >> r.w >> r.h;
    EXPECT_TRUE(in) << "no place for " << path;
    return r;
  }
  static std::string centre(const Rect& r) {
    return std::to_string(r.x + r.w / 2) + " " + std::to_string(r.y + r.h / 2);
  }

  PngImage shoot(GameProcess& game, const std::string& name) {
    auto file = data_ / (name + ".png");
    EXPECT_EQ(game.ask("screenshot " + file.string()), "ok");
    PngImage image = readPng(file);
    EXPECT_EQ(image.width, 360);
    EXPECT_EQ(image.height, 640);
    return image;
  }

  TempDir home_, data_;
  const std::string kEasy = "Scenes/EasyScene";
  const std::string kButton = "Canvas/Panel/Button";
};

TEST_F(OffscreenWindow, EachCandidateIsDrawnCentredInItsButton) {
  auto game = start(kEasy);
  ASSERT_EQ(game->ask("frames 1"), "ok");
  PngImage image = shoot(*game, "level");
  ASSERT_GT(image.width, 0);
  std::map<std::size_t, std::vector<int>> widthsByDigits;
  for (int n = 1; n <= 12; ++n) {
    std::string path = kButton + std::to_string(n);
    std::string text = value(game->ask("text " + path + "/rast" + std::to_string(n) + "text"));
    ASSERT_FALSE(text.empty()) << path;
    Rect r = drawn(*game, path);
    Box ink = inkIn(image, r, 3, kWhiteInk);
    ASSERT_GT(ink.count, 15) << path << " shows no text";
    EXPECT_NEAR(ink.cx(), r.x + r.w / 2, 3) << path << " \"" << text << "\"";
    EXPECT_NEAR(ink.cy(), r.y + r.h / 2, 5) << path << " \"" << text << "\"";
    widthsByDigits[text.size()].push_back(ink.width());
  }
  // Longer numbers draw wider: the texts drawn are the candidates' own.
  ASSERT_GE(widthsByDigits.size(), 2u) << "seed 11 draws numbers of one and two digits";
  for (auto it = widthsByDigits.begin(); std::next(it) != widthsByDigits.end() && it != widthsByDigits.end(); ++it) {
    EXPECT_LT(*std::max_element(it->second.begin(), it->second.end()),
              *std::min_element(std::next(it)->second.begin(), std::next(it)->second.end()));
  }
  // Between two buttons of a row there is only the board.
  Rect a = layout(kEasy, kButton + "1"), b = layout(kEasy, kButton + "4");
  Rect gap{a.x + a.w + 2, a.y, b.x - (a.x + a.w) - 4, a.h};
  ASSERT_EQ(a.y, b.y);
  ASSERT_GT(gap.w, 2);
  EXPECT_TRUE(inkIn(image, gap, 0, kWhiteInk).empty());
  // The continue panel is not shown yet.
  Rect panel = layout(kEasy, "Canvas/ContinuePanel");
  EXPECT_TRUE(inkIn(image, panel, 8, near(0x7b, 0xd3, 0x89, 10)).count < 10);
}

TEST_F(OffscreenWindow, ASolvedLevelShowsTheContinuePanelOverTheBoard) {
  const std::string tutorial = "Scenes/animasyon";
  auto game = start(tutorial);
  ASSERT_EQ(game->ask("frames 1"), "ok");
  // The tutorial's hints are free: two of them solve the level.
  EXPECT_EQ(game->ask("click " + centre(layout(tutorial, "Canvas/Hint1Panel/Hint1"))), "ok Canvas/Hint1Panel/Hint1");
  EXPECT_EQ(game->ask("click " + centre(layout(tutorial, "Canvas/Hint2Panel/Hint2"))), "ok Canvas/Hint2Panel/Hint2");
  ASSERT_EQ(game->ask("wait 1.6"), "ok");
  ASSERT_EQ(game->ask("shown Canvas/ContinuePanel"), "ok true");
  PngImage image = shoot(*game, "solved");

  Rect panel = layout(tutorial, "Canvas/ContinuePanel");
  Rect button = layout(tutorial, "Canvas/ContinuePanel/Continue");
  // The panel's dark face covers the board's buttons behind it.
  Rect face{panel.x + 10, panel.y + 80, 30, 30};
  EXPECT_GT(inkIn(image, face, 0, near(0x0f, 0x1a, 0x2b, 6)).count, 800);
  Box green = inkIn(image, button, 6, near(0x7b, 0xd3, 0x89, 10));
  EXPECT_GT(green.count, 4000) << "the Continue button";
  Box label = inkIn(image, button, 6, near(0x0f, 0x1a, 0x2b, 30));
  EXPECT_NEAR(label.cx(), button.x + button.w / 2, 4) << "its label";
  // The board is covered: taps on it go nowhere, Continue goes on.
  EXPECT_EQ(game->ask("click " + std::to_string(panel.x + 20) + " " + std::to_string(panel.y + 100)), "ok none");
  EXPECT_EQ(game->ask("click " + centre(button)), "ok Canvas/ContinuePanel/Continue");
  EXPECT_EQ(game->ask("scene"), "ok Scenes/EasyScene");
}

TEST_F(OffscreenWindow, AMatchPlaysTheCorrectAnimationAndEmptiesTheWrongImage) {
  const std::string tutorial = "Scenes/animasyon";
  auto game = start(tutorial);
  ASSERT_EQ(game->ask("frames 1"), "ok");
  Rect correct = layout(tutorial, "Canvas/Correct"), wrong = layout(tutorial, "Canvas/Wrong");
  // Grown by the animation's reach: its pulse and halo spill over the rectangle.
  Rect around{correct.x - 16, correct.y - 16, correct.w + 32, correct.h + 32};
  const auto red = near(0xd1, 0x49, 0x5b, 12);
  // The mark fades in as it pops: any clearly green pixel is part of it.
  const auto green = [](const Pixel& p) { return p.g > p.r + 40 && p.g > p.b + 25; };

  PngImage held = shoot(*game, "held");
  ASSERT_EQ(game->ask("wait 0.3"), "ok");
  PngImage stillHeld = shoot(*game, "still-held");
  EXPECT_EQ(changedIn(held, stillHeld, around), 0) << "speed 0 holds the correct mark still";
  EXPECT_GT(inkIn(held, wrong, 2, red).count, 2500) << "the wrong image starts full";

  EXPECT_EQ(game->ask("click " + centre(layout(tutorial, "Canvas/Hint1Panel/Hint1"))), "ok Canvas/Hint1Panel/Hint1");
  EXPECT_EQ(game->ask("click " + centre(layout(tutorial, "Canvas/Hint2Panel/Hint2"))), "ok Canvas/Hint2Panel/Hint2");
  ASSERT_EQ(game->ask("frames 1"), "ok");
  ASSERT_EQ(game->ask("speed Canvas/Correct"), "ok 1");
  std::vector<PngImage> playing;
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(game->ask("wait 0.2"), "ok");
    playing.push_back(shoot(*game, "playing" + std::to_string(i)));
  }
  for (int i = 0; i + 1 < 3; ++i) {
    EXPECT_GT(changedIn(playing[i], playing[i + 1], around), 50) << "speed 1 plays, frame " << i;
    EXPECT_GT(inkIn(playing[i], correct, 0, green).count, 100) << "the mark shows, frame " << i;
  }
  EXPECT_EQ(inkIn(playing.back(), wrong, 0, red).count, 0) << "the wrong image is empty";
}

TEST_F(OffscreenWindow, TheBannerAndTheRewardedVideoDrawOverTheLevel) {
  auto game = start(kEasy);
  ASSERT_EQ(game->ask("frames 1"), "ok");
  ASSERT_EQ(game->ask("wait 1.5"), "ok");
  ASSERT_EQ(game->ask("ads").rfind("ok banner=loaded video=loaded", 0), 0u) << "the house network has filled";
  const Rect bottom{0, 560, 360, 80};
  // The banner's paper face in its gold frame.
  const auto paper = near(255, 251, 235, 6), gold = near(242, 177, 52, 30);
  Box banner = inkIn(shoot(*game, "banner"), bottom, 0, [&](const Pixel& p) { return paper(p) || gold(p); });
  EXPECT_NEAR(banner.width(), 320, 2) << "the banner along the bottom";
  EXPECT_NEAR(banner.y1 - banner.y0 + 1, 50, 2);
  EXPECT_NEAR(banner.y1, 639, 1) << "down to the bottom edge";
  EXPECT_NEAR(banner.cx(), 180, 1);
  EXPECT_EQ(game->ask("click 180 615"), "ok none") << "the banner takes no taps for the game";

  const Rect one = layout(kEasy, kButton + "1");
  const std::string slotA = kButton + "13/rast13text";
  const std::string emptySlot = game->ask("text " + slotA);
  EXPECT_EQ(game->ask("click " + centre(layout(kEasy, "Canvas/Hint1Panel/Hint1"))), "ok Canvas/Hint1Panel/Hint1");
  ASSERT_EQ(game->ask("frames 1"), "ok");
  PngImage playing = shoot(*game, "video");
  // The veil darkens the whole board; the countdown shows in the corner.
  const Box board = inkIn(playing, one, 4, near(0x3d, 0x7e, 0xb8, 30));
  EXPECT_LT(board.count, 50) << "the board is under the video";
  const Rect corner{306, 14, 40, 40};
  EXPECT_GT(inkIn(playing, corner, 8, kWhiteInk).count, 20) << "the countdown";
  EXPECT_EQ(game->ask("click " + centre(one)), "ok none") << "the video covers the board";
  EXPECT_EQ(game->ask("key escape"), "ok none") << "no way out before the countdown ends";
  EXPECT_NE(game->ask("ads").find("video=showing"), std::string::npos);

  ASSERT_EQ(game->ask("wait 5.1"), "ok");
  EXPECT_EQ(game->ask("click " + centre(corner)), "ok advert/close");
  ASSERT_EQ(game->ask("frames 1"), "ok");
  EXPECT_EQ(game->ask("ads").find("video=showing"), std::string::npos);
  EXPECT_NE(game->ask("text " + slotA), emptySlot) << "the watched video paid for the hint";
  EXPECT_GT(inkIn(shoot(*game, "after"), one, 4, near(0x3d, 0x7e, 0xb8, 30)).count, 2000) << "the board again";
}

TEST_F(OffscreenWindow, AClickUsesTheControlUnderItAndNothingElse) {
  auto game = start(kEasy);
  ASSERT_EQ(game->ask("frames 1"), "ok");
  auto slots = [&] {
    std::vector<std::string> texts;
    for (int n = 13; n <= 16; ++n)
      texts.push_back(game->ask("text " + kButton + std::to_string(n) + "/rast" + std::to_string(n) + "text"));
    return texts;
  };
  std::vector<std::string> before = slots();
  Rect one = drawn(*game, kButton + "1");
  std::string candidate = value(game->ask("text " + kButton + "1/rast1text"));

  struct Miss {
    const char* what;
    float x, y;
  } misses[] = {
      {"just left of the button", one.x - 2, one.y + one.h / 2},
      {"just below it", one.x + one.w / 2, one.y + one.h + 2},
      {"the empty canvas", 180, 630},
      {"outside the canvas", 500, 900},
  };
  for (const Miss& m : misses) {
    EXPECT_EQ(game->ask("click " + std::to_string(m.x) + " " + std::to_string(m.y)), "ok none") << m.what;
  }
  EXPECT_EQ(game->ask("press " + centre(one)), "ok " + kButton + "1");
  EXPECT_EQ(game->ask("release " + centre(drawn(*game, kButton + "2"))), "ok none") << "slid off";
  EXPECT_EQ(slots(), before);

  EXPECT_EQ(game->ask("click " + centre(one)), "ok " + kButton + "1");
  std::vector<std::string> after = slots();
  int changed = 0;
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (after[i] != before[i]) {
      ++changed;
      EXPECT_EQ(after[i], "ok " + candidate);
    }
  }
  EXPECT_EQ(changed, 1) << "the candidate went into its slot";
  EXPECT_EQ(game->ask("click nowhere"), "error click needs a canvas point X Y, such as 180 320");
}

TEST_F(OffscreenWindow, TheKeyboardMovesAFocusRingAndEnterTaps) {
  auto game = start(kEasy);
  ASSERT_EQ(game->ask("frames 1"), "ok");
  EXPECT_EQ(game->ask("focus"), "ok none");
  std::string first = game->ask("key tab");
  EXPECT_NE(first, "ok none");
  // Tab walks the controls in reading order until it reaches the top
  // candidate of the first column (the candidates' places are dealt, each
  // column's three among its own places).
  auto topOf = [&](int first) {
    std::string top = kButton + std::to_string(first);
    for (int n = first + 1; n < first + 3; ++n) {
      if (drawn(*game, kButton + std::to_string(n)).y < drawn(*game, top).y) top = kButton + std::to_string(n);
    }
    return top;
  };
  const std::string top = topOf(1);
  std::string at = first;
  for (int i = 0; i < 40 && at != "ok " + top; ++i) at = game->ask("key tab");
  ASSERT_EQ(at, "ok " + top);
  Rect one = drawn(*game, top);
  // Down reaches the next button of the same column, up comes back.
  std::string below = game->ask("key down");
  ASSERT_NE(below, at);
  Rect under = drawn(*game, value(below));
  EXPECT_FLOAT_EQ(under.x, one.x);
  EXPECT_GT(under.y, one.y);
  EXPECT_EQ(game->ask("key up"), at);

  PngImage image = shoot(*game, "focus");
  Rect ring{one.x - 7, one.y - 7, one.w + 14, one.h + 14};
  EXPECT_GT(inkIn(image, ring, 0, near(255, 209, 102, 20)).count, 200) << "the focus ring";

  std::string candidate = value(game->ask("text " + top + "/rast" + top.substr(kButton.size()) + "text"));
  std::string slotsBefore;
  for (int n = 13; n <= 16; ++n)
    slotsBefore += game->ask("text " + kButton + std::to_string(n) + "/rast" + std::to_string(n) + "text") + ";";
  // The choice made, the focus moves on to the next column's button in its row.
  EXPECT_EQ(game->ask("key enter"), "ok " + topOf(4));
  std::string slotsAfter;
  for (int n = 13; n <= 16; ++n)
    slotsAfter += game->ask("text " + kButton + std::to_string(n) + "/rast" + std::to_string(n) + "text") + ";";
  EXPECT_NE(slotsAfter, slotsBefore);
  EXPECT_NE(slotsAfter.find("ok " + candidate + ";"), std::string::npos);

  EXPECT_EQ(game->ask("key escape"), "ok none") << "the way back to the menu";
  EXPECT_EQ(game->ask("scene"), "ok Scenes/Menu");
  EXPECT_EQ(game->ask("key sideways"),
            "error key needs one of tab, backtab, left, right, up, down, enter, space, escape");
}

TEST_F(OffscreenWindow, TheContinuePanelTakesTheFocusAsItAppears) {
  const std::string tutorial = "Scenes/animasyon";
  const std::string kContinue = "Canvas/ContinuePanel/Continue";
  auto game = start(tutorial);
  ASSERT_EQ(game->ask("frames 1"), "ok");
  ASSERT_NE(game->ask("key tab"), "ok none");
  ASSERT_EQ(game->ask("tap Canvas/Hint1Panel/Hint1"), "ok");
  ASSERT_EQ(game->ask("tap Canvas/Hint2Panel/Hint2"), "ok");
  ASSERT_EQ(game->ask("wait 1.6"), "ok");
  ASSERT_EQ(game->ask("shown Canvas/ContinuePanel"), "ok true");
  EXPECT_EQ(game->ask("focus"), "ok " + kContinue);

  Rect button = layout(tutorial, kContinue);
  PngImage image = shoot(*game, "continue-focus");
  Rect ring{button.x - 7, button.y - 7, button.w + 14, button.h + 14};
  EXPECT_GT(inkIn(image, ring, 0, near(255, 209, 102, 20)).count, 200) << "the focus ring around Continue";

  EXPECT_EQ(game->ask("key tab"), "ok Canvas/Panel/Button3") << "Tab goes on in reading order from Continue";
  EXPECT_EQ(game->ask("key backtab"), "ok " + kContinue);
  EXPECT_EQ(game->ask("key enter"), "ok none") << "Continue used: the next level has no focus yet";
  EXPECT_EQ(game->ask("scene"), "ok Scenes/EasyScene");
}

TEST_F(OffscreenWindow, MutePausesTheAudioDeviceInEveryLaterSceneAndLaunch) {
  const std::string menu = "Scenes/Menu";
  {
    auto game = start(menu);
    ASSERT_EQ(game->ask("frames 1"), "ok");
    EXPECT_EQ(game->ask("audiodevice"), "ok playing");
    EXPECT_EQ(game->ask("click " + centre(layout(menu, "Canvas/Mute"))), "ok Canvas/Mute");
    EXPECT_EQ(game->ask("audiodevice"), "ok paused");
    EXPECT_EQ(game->ask("click " + centre(layout(menu, "Canvas/Easy"))), "ok Canvas/Easy");
    ASSERT_EQ(game->ask("frames 2"), "ok");
    EXPECT_EQ(game->ask("scene"), "ok Scenes/animasyon");
    EXPECT_EQ(game->ask("audiodevice"), "ok paused");
    EXPECT_EQ(game->ask("quit"), "ok");
  }
  auto again = start(menu);
  ASSERT_EQ(again->ask("frames 1"), "ok");
  EXPECT_EQ(again->ask("audiodevice"), "ok paused") << "MUTED is kept";
  EXPECT_EQ(again->ask("click " + centre(layout(menu, "Canvas/Unmute"))), "ok Canvas/Unmute");
  EXPECT_EQ(again->ask("audiodevice"), "ok playing");
}

TEST_F(OffscreenWindow, WithoutAnAudioDeviceTheGamePlaysOnSilently) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  const std::string menu = "Scenes/Menu";
  auto game = start(menu);
  ASSERT_EQ(game->ask("frames 1"), "ok");
  EXPECT_EQ(game->ask("audiodevice"), "ok none");
  EXPECT_EQ(game->ask("click " + centre(layout(menu, "Canvas/Mute"))), "ok Canvas/Mute");
  EXPECT_EQ(game->ask("click " + centre(layout(menu, "Canvas/Hard"))), "ok Canvas/Hard");
  ASSERT_EQ(game->ask("frames 1"), "ok");
  EXPECT_EQ(game->ask("scene"), "ok Scenes/HardScene");
  EXPECT_EQ(game->finish(), 0);
  EXPECT_NE(game->errors().find("no sound"), std::string::npos) << game->errors();
}

TEST_F(OffscreenWindow, TheCloseOfTheWindowQuitsAndSavesLikeTheQuitButton) {
  const std::string menu = "Scenes/Menu";
  struct Case {
    const char* how;
    std::string command, answer;
  } cases[] = {
      {"the quit button", "click " + centre(layout(menu, "Canvas/Quit")), "ok Canvas/Quit"},
      {"the window's close", "close", "ok"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(data_ / "d");
    auto game = start(menu);
    ASSERT_EQ(game->ask("frames 1"), "ok");
    EXPECT_EQ(game->ask("click " + centre(layout(menu, "Canvas/Mute"))), "ok Canvas/Mute");
    EXPECT_EQ(game->ask(c.command), c.answer) << c.how;
    EXPECT_EQ(game->ask("scene"), "") << c.how << " ends the game before the next command";
    EXPECT_EQ(game->finish(), 0) << c.how;
    EXPECT_NE(readFile(data_ / "d/prefs.json").find("\"MUTED\": 1"), std::string::npos) << c.how;
  }
}

// Runs the binary with `args` and the environment changed by `env` (a prefix
// for `env`, such as "-u DISPLAY").
GameRun runPlain(const std::string& env, const std::string& args) {
  TempDir io;
  std::string command = "env " + env + " " + shellQuote(TAPSUM_GAME_BINARY) + " " + args + " </dev/null 2>" +
                        shellQuote((io / "err").string());
  return runShell(command, io / "err");
}

TEST_F(OffscreenWindow, WithoutADisplayTheWindowSaysSoAndNamesTheHeadlessOption) {
  GameRun run = runPlain("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--data-dir " + (data_ / "d").string());
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(run.lines.empty());
  EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
  EXPECT_NE(run.errors.find("no display"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("--headless"), std::string::npos) << run.errors;
  EXPECT_FALSE(std::filesystem::exists(data_ / "d/prefs.json")) << "nothing written";
}

TEST_F(OffscreenWindow, TheWindowOpensOnTheMenuAndItsCloseEndsTheGame) {
  // The real window on SDL's dummy video driver, which keeps every frame it
  // is shown as a picture in the working folder. The first is the menu as
  // its start fills it in: the splash hands over to it before any picture.
  const auto folder = data_ / "window";
  std::filesystem::create_directories(folder);
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(127);
    ::setenv("SDL_VIDEO_DUMMY_SAVE_FRAMES", "1", 1);
    int quiet = ::open("/dev/null", O_RDWR);
    ::dup2(quiet, 0), ::dup2(quiet, 1), ::dup2(quiet, 2);
    const std::string dataDir = (data_ / "d").string();
    ::execl(TAPSUM_GAME_BINARY, TAPSUM_GAME_BINARY, "--data-dir", dataDir.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ASSERT_GT(pid, 0);
  const auto menuFrame = folder / "SDL_window1-00000001.bmp";
  // A generous wait for the first picture: it is there within a frame or two.
  for (int i = 0; i < 2000 && !std::filesystem::exists(menuFrame); ++i) ::usleep(10'000);
  // SDL turns this into the close of the window; the game ends after the
  // frame it is in, so the picture is whole once it has gone.
  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the close ends the game cleanly";

  SDL_Surface* loaded = SDL_LoadBMP(menuFrame.c_str());
  ASSERT_NE(loaded, nullptr) << "the window drew the menu";
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(rgba, nullptr);
  EXPECT_EQ(rgba->w, 360);
  EXPECT_EQ(rgba->h, 640);
  PngImage image;
  image.width = rgba->w, image.height = rgba->h;
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
    image.rgba.insert(image.rgba.end(), row, row + static_cast<std::ptrdiff_t>(rgba->w) * 4);
  }
  SDL_FreeSurface(rgba);
  // The Easy button's green face, where the menu lays it out, and on it the
  // tier's score ("\u2605 0"), which the menu's start writes.
  EXPECT_GT(inkIn(image, layout("Scenes/Menu", "Canvas/Easy"), 6, near(0x7b, 0xd3, 0x89, 12)).count, 3000);
  EXPECT_GT(inkIn(image, layout("Scenes/Menu", "Canvas/Easy/Score"), 6, near(0x1d, 0x2b, 0x44, 40)).count, 30);
}

// The window's first pictures wait only for the scenes they show; the rest
// are checked once they are up, so a broken file still ends the game before
// a tap can reach it, named, with nothing of the player's written.
TEST_F(OffscreenWindow, TheWindowNamesABrokenSceneFileAndEndsAsAFailure) {
  struct Case {
    const char* what;
    std::function<void(TempDir&)> spoil;
    std::string named;
  } cases[] = {
      {"a level the menu does not show",
       [](TempDir& scenes) { scenes.write("Scenes/animasyon.json", "{\"objects\": [ "); },
       "animasyon.json: not valid JSON"},
      {"the menu the splash opens", [](TempDir& scenes) { scenes.write("Scenes/Menu.json", "{\"objects\": [ "); },
       "Menu.json: not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir scenes;
    std::filesystem::copy(TAPSUM_SCENES_DIR, scenes.path(), std::filesystem::copy_options::recursive);
    c.spoil(scenes);
    // A game that went on would play until the timeout ends it.
    GameRun run = runPlain("timeout 10", "--scenes-dir " + shellQuote(scenes.path().string()) + " --data-dir " +
                                             shellQuote((scenes / "data").string()));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find(c.named), std::string::npos) << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_FALSE(std::filesystem::exists(scenes / "data/prefs.json")) << "nothing written";
  }
}

TEST_F(OffscreenWindow, HelpListsEveryFlagAndBadWindowFlagsAreNamed) {
  GameRun help = runPlain("", "--help");
  EXPECT_EQ(help.exitCode, 0);
  std::string text;
  for (const auto& line : help.lines) text += line + "\n";
  // Every flag the parser knows, straight from its source, so a new flag
  // cannot be left out of the help.
  const std::string parser = readFile(std::filesystem::path(TAPSUM_SCENES_DIR) / "../app/command_line.cpp");
  const std::regex known(R"re(flag == "(--[a-z-]+)")re");
  int flags = 0;
  for (auto it = std::sregex_iterator(parser.begin(), parser.end(), known); it != std::sregex_iterator(); ++it) {
    const std::string flag = (*it)[1];
    ++flags;
    EXPECT_TRUE(std::regex_search(text, std::regex("(^|[ \\[])" + flag + "([ \\]]|$)", std::regex::multiline)))
        << flag << " is missing from --help";
  }
  EXPECT_GE(flags, 9) << "the parser's flags were found";
  struct Case {
    const char* args;
    const char* says;
  } cases[] = {
      {"--offscreen --size 100", "--size needs WIDTHxHEIGHT"},
      {"--offscreen --size 20x30", "--size needs WIDTHxHEIGHT"},
      {"--offscreen --size 360x640x2", "--size needs WIDTHxHEIGHT"},
      {"--offscreen --headless", "do not go together"},
      {"--script commands.txt", "--script needs --headless or --offscreen"},
  };
  for (const Case& c : cases) {
    GameRun run = runPlain("", c.args);
    EXPECT_EQ(run.exitCode, 2) << c.args;
    EXPECT_NE(run.errors.find(c.says), std::string::npos) << c.args << ": " << run.errors;
  }
}

TEST_F(OffscreenWindow, APictureOfAnySizeKeepsTheCanvasAspectWithBars) {
  GameProcess game({"--data-dir", (data_ / "d").string(), "--seed", "1", "--scene", "Scenes/Menu", "--size", "720x640"},
                   "--offscreen");
  ASSERT_EQ(game.ask("frames 1"), "ok");
  auto file = data_ / "wide.png";
  ASSERT_EQ(game.ask("screenshot " + file.string()), "ok");
  PngImage image = readPng(file);
  ASSERT_EQ(image.width, 720);
  // The canvas keeps 360x640 in the middle: bars of 180 pixels each side.
  Pixel bar = image.at(90, 320), canvas = image.at(360, 10);
  EXPECT_NE(bar.r * 65536 + bar.g * 256 + bar.b, canvas.r * 65536 + canvas.g * 256 + canvas.b);
  EXPECT_EQ(image.at(10, 10).b, image.at(710, 630).b) << "both bars alike";
  // Clicks are in canvas coordinates whatever the size.
  EXPECT_EQ(game.ask("click " + centre(layout("Scenes/Menu", "Canvas/Mute"))), "ok Canvas/Mute");
}

// tools/adserver serving the VAST inline fixture with a creative made now:
// red on the left and blue on the right for its first second.
struct VideoAdSite {
  TempDir site;
  std::unique_ptr<AdServerProcess> server;
  bool made = false;
  VideoAdSite() {
    std::filesystem::copy_file(kVastFixtures / "inline.xml", site / "inline.xml");
    made = makeSplitVideo(site / "video.mp4", "-movflags +faststart");
    server = std::make_unique<AdServerProcess>(site.path(), std::vector<std::string>{});
    site.write("tags.json", R"({"video": ")" + server->url() + R"(/inline.xml"})");
  }
  bool ready() const { return made && server->running(); }
  std::string tags() const { return (site / "tags.json").string(); }
};

// Into Easy 1 with its ads answered, the hint tapped, half a second of its video played.
void halfASecondIntoTheHintsVideo(GameProcess& game) {
  ASSERT_EQ(game.ask("frames 1"), "ok");
  ASSERT_EQ(game.ask("ad-wait"), "ok");
  ASSERT_EQ(game.ask("wait 1.2"), "ok");
  ASSERT_EQ(game.ask("tap Canvas/Hint1Panel/Hint1"), "ok");
  ASSERT_EQ(game.ask("wait 0.5"), "ok");
}

// A rewarded video from an ad server plays in the picture: the creative's
// frames are decoded into the advert's place, under its countdown.
TEST_F(OffscreenWindow, AnAdServersVideoShowsItsPictureInTheAdvert) {
  VideoAdSite ads;
  ASSERT_TRUE(ads.ready());
  GameProcess game({"--data-dir", (data_ / "d").string(), "--seed", "5", "--scene", kEasy, "--ad-tags", ads.tags()},
                   "--offscreen");
  ASSERT_NO_FATAL_FAILURE(halfASecondIntoTheHintsVideo(game));
  // The first second of the creative: red on the left, blue on the right.
  const PngImage shot = shoot(game, "vast-video");
  const Rect all{0, 0, 360, 640};
  const Box red = inkIn(shot, all, 0, near(255, 0, 0, 40));
  const Box blue = inkIn(shot, all, 0, near(0, 0, 255, 40));
  ASSERT_GT(red.count, 2000) << "the video's red half is drawn";
  ASSERT_GT(blue.count, 2000) << "the video's blue half is drawn";
  EXPECT_LT(red.cx(), blue.cx()) << "in the creative's own order";
  EXPECT_NEAR(red.cy(), blue.cy(), 4) << "side by side";
  const std::vector<std::string> paths = ads.server->paths();
  EXPECT_NE(std::find(paths.begin(), paths.end(), "/video.mp4"), paths.end()) << "the creative came from the server";
}

// Without the decoders' module beside it, the game shows an ad server's
// video as one that cannot be decoded: the advert's box, and one warning.
TEST_F(OffscreenWindow, WithoutTheDecodersModuleAVideoShowsAsUndecodableWithOneWarning) {
  VideoAdSite ads;
  ASSERT_TRUE(ads.ready());
  const std::filesystem::path built = std::filesystem::path(TAPSUM_GAME_BINARY).parent_path();
  TempDir bin;
  for (const char* file : {"game", "tapsum-window.so", "tapsum-curl.so"}) {
    std::filesystem::copy_file(built / file, bin / file);
  }
  GameProcess game({"--data-dir", (data_ / "d").string(), "--seed", "5", "--scene", kEasy, "--ad-tags", ads.tags()},
                   "--offscreen", (bin / "game").string());
  ASSERT_NO_FATAL_FAILURE(halfASecondIntoTheHintsVideo(game));
  const PngImage shot = shoot(game, "no-decoders");
  const Rect all{0, 0, 360, 640};
  EXPECT_LT(inkIn(shot, all, 0, near(255, 0, 0, 40)).count, 200) << "no picture of the video";
  ASSERT_EQ(game.ask("wait 0.5"), "ok");
  game.finish();
  const std::string warning = "warning: the ad servers' creatives cannot show: cannot load " +
                              (bin / "tapsum-media.so").string() + ": ";
  const std::string errors = game.errors();
  const auto first = errors.find(warning);
  ASSERT_NE(first, std::string::npos) << errors;
  EXPECT_EQ(errors.find(warning, first + 1), std::string::npos) << "said once: " << errors;
}

}  // namespace
}  // namespace game::testing
