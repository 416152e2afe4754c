// The canvas every frontend draws: what a scene turns into (paint order,
// inherited rectangles, fills, the animator's clip, pressed controls), where
// taps land, keyboard focus, and the advert overlays.
#include <algorithm>

#include <gtest/gtest.h>

#include "support/game_fixture.h"
#include "support/probe_component.h"
#include "view/canvas.h"

namespace game::testing {
namespace {

// Writes "menu" to the shared log when the "Menu" handler runs, which is how the tests see that
// the Back key arrived.
class MenuProbe final : public Component {
 public:
  using Component::Component;
  HandlerTable handlers() const override {
    // Static, because the table that is returned must outlive the call.
    static const HandlerEntry table[] = {{"Menu", [](Component&, int) { Probe::log().push_back("menu"); }}};
    return table;
  }
};

// The session's scene and taps, with adverts the test puts up itself.
class FakeStage final : public Canvas::Stage {
 public:
  // Keeps a reference to the fixture's pointer and not to the session, because the stage is built
  // with the fixture, before SetUp() opens a scene. Each call then reaches the session the pointer
  // holds at that moment.
  explicit FakeStage(std::unique_ptr<GameSession>& session) : session_(session) {}
  const Scene* scene() override { return session_->scene(); }
  // Points into `full`, so the view is good only until the advert is closed or replaced.
  AdvertView adverts() override { return {banners, full ? &*full : nullptr}; }
  bool tap(std::string_view path) override { return session_->tap(path) == Runtime::TapResult::Ok; }
  void closeAdvert() override {
    // Counts the call and takes the advert down, so the next adverts() reports none and the scene
    // is free again.
    ++closed;
    full.reset();
  }
  // Only counts. The advert stays up after a click, so a test can go on to close it.
  void clickAdvert() override { ++clicked; }
  std::vector<BannerOverlay> banners;
  std::optional<FullScreenOverlay> full;
  int closed = 0;
  int clicked = 0;

 private:
  std::unique_ptr<GameSession>& session_;
};

class CanvasTest : public GameFixture {
 protected:
  // The order matters: the scene files must be written before open() loads one, and the canvas is
  // made once there is a scene to show. The log is shared between tests, so it is emptied first.
  void SetUp() override {
    useOwnScenes();
    Probe::log().clear();
    // Root/B comes before Root/A/Child in the file, yet A's child paints
    // first: children follow their parent.
    dir_.write("scenes/Scenes/First.json", R"({"objects": [
      {"path": "Root", "rect": [0, 0, 360, 640], "look": {"fill": "#101820"}},
      {"path": "Root/A", "rect": [20, 20, 100, 60], "look": {"fill": "#ff0000", "radius": 8}, "tap": ["poke"]},
      {"path": "Root/B", "rect": [200, 20, 100, 60], "look": {"fill": "#00ff00"}, "tap": ["leave"]},
      {"path": "Root/A/Label", "text": "Hi", "look": {"color": "#ffffff", "size": 20, "align": "left", "bold": true}},
      {"path": "Root/Hidden", "shown": false, "rect": [0, 0, 50, 50], "look": {"fill": "#ffffff"}},
      {"path": "Root/Hidden/Text", "text": "never"},
      {"path": "Root/Bar", "rect": [0, 100, 200, 10], "look": {"fill": "#0000ff"}, "image": {"fill": 0.25}},
      {"path": "Root/Mark", "rect": [100, 150, 60, 60], "text": "ok", "animator": {"speed": 0}},
      {"path": "Root/Under", "rect": [10, 300, 50, 50], "look": {"fill": "#888888"}, "tap": ["poke"]},
      {"path": "Root/Cover", "rect": [0, 290, 360, 80], "look": {"fill": "#222222"}},
      {"path": "Root/Back", "rect": [20, 500, 100, 50], "look": {"fill": "#444444"}, "tap": ["Menu"]},
      {"path": "Root/Far", "rect": [240, 500, 100, 50], "look": {"fill": "#444444"}, "tap": ["poke"]},
      {"path": "Root/Onward", "shown": false, "rect": [130, 420, 100, 50], "look": {"fill": "#444444"}, "tap": ["later"]},
      {"path": "P", "components": [{"type": "Probe", "fields": {"label": "p"}}]},
      {"path": "M", "components": [{"type": "MenuProbe"}]}
    ]})");
    // One control fills the whole canvas of the second scene, so a tap anywhere on it lands there.
    dir_.write("scenes/Scenes/Second.json", R"({"objects": [
      {"path": "S", "components": [{"type": "Probe", "fields": {"label": "s"}}]},
      {"path": "Poke", "rect": [0, 0, 360, 640], "tap": ["poke"]}
    ]})");
    open("Scenes/First");
    frames(1);
    // "Menu" is the handler the Back key runs, and "later" marks the control that leads onward,
    // here Root/Onward, which takes the focus when it appears.
    canvas_ = std::make_unique<Canvas>(stage_, "Menu", "later");
  }
  void extraRegistrations(ComponentRegistry& r) override {
    registerProbes(r);
    r.add<MenuProbe>("MenuProbe");
  }

  // The test changes the scene and its adverts behind the canvas's back, so
  // each look starts afresh.
  const DrawList& draw() {
    canvas_->invalidate();
    return canvas_->draw();
  }
  const HitMap& hits() {
    canvas_->invalidate();
    return canvas_->hits();
  }
  // The first text painted that reads exactly `text`, or null, taken from a fresh drawing. The
  // pointer leads into the canvas's own list, so copy the command if it must outlast a change to
  // the scene.
  const DrawCommand* textCommand(std::string_view text) {
    for (const DrawCommand& c : draw().commands()) {
      if (c.kind == DrawCommand::Kind::Text && c.text == text) return &c;
    }
    return nullptr;
  }
  // The first box painted with exactly this fill colour.
  const DrawCommand* boxFilled(Color fill) {
    for (const DrawCommand& c : draw().commands()) {
      if (c.kind == DrawCommand::Kind::Box && c.fill == fill) return &c;
    }
    return nullptr;
  }
  // The place in paint order, from the distance to the start of the list. `c` must point into the
  // list the canvas holds now.
  std::size_t paintIndex(const DrawCommand* c) {
    return static_cast<std::size_t>(c - canvas_->list().commands().data());
  }
  // Counts the entries that start with "p.poke", so pokes heard by the first scene's probe. The
  // second scene's probe is labelled "s" and is not counted.
  std::size_t pokes() {
    auto& log = Probe::log();
    return static_cast<std::size_t>(
        std::count_if(log.begin(), log.end(), [](const std::string& e) { return e.rfind("p.poke", 0) == 0; }));
  }

  // Declared before canvas_, which is built on it, so the canvas is destroyed first.
  FakeStage stage_{session_};
  std::unique_ptr<Canvas> canvas_;
};

constexpr Color kRed{255, 0, 0, 255};
constexpr Color kGreen{0, 255, 0, 255};
constexpr Color kBlue{0, 0, 255, 255};

TEST_F(CanvasTest, PaintsTheShownTreeDepthFirstWithInheritedRectangles) {
  const DrawCommand* label = textCommand("Hi");
  ASSERT_NE(label, nullptr);
  // The label has no rectangle of its own and takes that of Root/A: x 20, width 100.
  EXPECT_FLOAT_EQ(label->rect.x, 20);
  EXPECT_FLOAT_EQ(label->rect.w, 100);
  EXPECT_FLOAT_EQ(label->size, 20);
  EXPECT_EQ(label->align, TextAlign::Left);
  EXPECT_TRUE(label->bold);
  const DrawCommand* a = boxFilled(kRed);
  const DrawCommand* b = boxFilled(kGreen);
  ASSERT_TRUE(a && b);
  EXPECT_LT(paintIndex(a), paintIndex(label));
  EXPECT_LT(paintIndex(label), paintIndex(b)) << "a child paints right after its parent";
  EXPECT_FLOAT_EQ(a->radius, 8);
  EXPECT_EQ(textCommand("never"), nullptr) << "hidden subtrees are not drawn";

  runtime_->scene().object("Root/Hidden")->setShown(true);
  EXPECT_NE(textCommand("never"), nullptr);
  // Hiding the root takes its whole subtree with it. P and M remain but have nothing to draw or
  // tap.
  runtime_->scene().object("Root")->setShown(false);
  EXPECT_TRUE(draw().commands().empty());
  EXPECT_TRUE(hits().regions().empty());
}

// The bar is 200 wide and starts at x 0. A fill of 0.25 paints 50 of it, and the left edge stays
// where it is.
TEST_F(CanvasTest, AnImageIsFilledFromTheLeftToItsAmount) {
  struct Case {
    float fill;
    float width;
  } cases[] = {{0.25f, 50}, {1, 200}, {0.5f, 100}};
  for (const Case& c : cases) {
    runtime_->scene().object("Root/Bar")->image()->setFill(c.fill);
    const DrawCommand* bar = boxFilled(kBlue);
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->rect.x, 0);
    EXPECT_FLOAT_EQ(bar->rect.w, c.width) << "fill " << c.fill;
  }
  // At zero there is no box at all, not one of zero width, so boxFilled() finds nothing.
  runtime_->scene().object("Root/Bar")->image()->setFill(0);
  EXPECT_EQ(boxFilled(kBlue), nullptr) << "an empty image draws nothing";
}

TEST_F(CanvasTest, AnAnimatorAtSpeedZeroHoldsItsFrameAndAtSpeedOnePlays) {
  // Takes the mark's size and opacity as one value, since the clip changes both. A missing mark is
  // reported and gives zeros, so the lambda never follows a null pointer.
  auto look = [&] {
    const DrawCommand* mark = textCommand("ok");
    EXPECT_NE(mark, nullptr);
    return mark ? std::pair{mark->size, mark->color.a} : std::pair{0.0f, std::uint8_t{0}};
  };
  auto held = look();
  frames(10);
  EXPECT_EQ(look(), held) << "speed 0 holds the clip still";
  EXPECT_LT(held.second, 128) << "the clip starts faint";

  runtime_->scene().object("Root/Mark")->animator()->setSpeed(1);
  // Six samples, six frames apart, cover the first 36 frames of the clip.
  std::vector<std::pair<float, std::uint8_t>> seen;
  for (int i = 0; i < 6; ++i) {
    frames(6);
    seen.push_back(look());
  }
  // unique() finds only neighbours that are equal, so the samples are sorted first. Pairs sort by
  // size and then by opacity, so back() is the largest mark seen.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end()) << "every sampled frame differs";
  EXPECT_EQ(seen.back().second, 255) << "once popped up it is fully opaque";
}

TEST_F(CanvasTest, APressedControlSinksOntoItsShadow) {
  float restY = boxFilled(kRed)->rect.y;
  // The centre of Root/A: 20 + 100 / 2 across and 20 + 60 / 2 down. Pressing moves the box down by
  // 3 and darkens its red from 255 to 224, so the search has to ask for the darker colour.
  canvas_->pointerDown(70, 50);
  EXPECT_FLOAT_EQ(boxFilled({224, 0, 0, 255})->rect.y, restY + 3) << "pressed: lower and darker";
  canvas_->pointerCancel();
  EXPECT_FLOAT_EQ(boxFilled(kRed)->rect.y, restY);
}

TEST_F(CanvasTest, APointerThatGoesLeavesNoControlLit) {
  canvas_->pointerMove(70, 50);
  // boxFilled() wants the exact colour, so finding none shows that the hover changed it.
  EXPECT_EQ(boxFilled(kRed), nullptr) << "hovered: lighter";
  // As a touch that moved a little ends, or the mouse leaves the page.
  canvas_->pointerCancel();
  EXPECT_NE(boxFilled(kRed), nullptr) << "gone: back to its own colour";
}

// Being topmost counts even for something that takes no taps: the point 35,325 lies in Root/Under,
// but Root/Cover is painted later over the same place and swallows the tap. The label has no
// handler of its own, so a tap on it goes to the control that holds it.
TEST_F(CanvasTest, TapsLandOnTheTopmostShownControlOnly) {
  struct Case {
    const char* what;
    float x, y;
    std::size_t pokes;
  } cases[] = {
      {"centre of a control", 70, 50, 1}, {"its label, which belongs to it", 25, 25, 1},
      {"the background", 180, 250, 0},    {"a control covered by a panel", 35, 325, 0},
      {"outside the canvas", -5, 700, 0},
  };
  for (const Case& c : cases) {
    Probe::log().clear();
    canvas_->tapAt(c.x, c.y);
    EXPECT_EQ(pokes(), c.pokes) << c.what;
  }

  Probe::log().clear();
  canvas_->pointerDown(70, 50);
  // The press began on Root/A and the release is over Root/B. Neither is tapped, and the press is
  // over, so the second release has nothing to complete.
  EXPECT_FALSE(canvas_->pointerUp(250, 50)) << "a press that slides off taps nothing";
  EXPECT_FALSE(canvas_->pointerUp(70, 50)) << "a release without a press taps nothing";
  EXPECT_EQ(pokes(), 0u);
}

TEST_F(CanvasTest, ATapThatLoadsASceneLeavesTheCanvasOnTheNewOne) {
  // Root/B's "leave" handler loads the second scene during the tap.
  EXPECT_TRUE(canvas_->tapAt(250, 50));
  EXPECT_EQ(scenePath(), "Scenes/Second");
  // Asks the canvas directly, without the invalidate() that the hits() helper adds, so this shows
  // that the tap itself brought the hit map up to date.
  ASSERT_EQ(canvas_->hits().regions().size(), 1u);
  EXPECT_EQ(canvas_->hits().regions()[0].path, "Poke");
  EXPECT_TRUE(canvas_->tapAt(10, 10));
  EXPECT_NE(std::find(Probe::log().begin(), Probe::log().end(), "s.poke@0"), Probe::log().end());
}

// Next and Previous walk the controls in reading order (A, B, Back, Far) and wrap at the ends,
// while the arrows go by position. Down stops at the last row, but Left and Right go round within
// a row. Each step starts from where the one before ended, so the rows cannot be reordered.
TEST_F(CanvasTest, TheKeyboardMovesTheFocusOverReachableControlsAndTaps) {
  using K = Canvas::Key;
  EXPECT_FALSE(canvas_->focusShown());
  struct Step {
    K key;
    const char* focus;
  } steps[] = {
      {K::Next, "Root/A"},    // the first key shows the focus on the first control
      {K::Next, "Root/B"},    // reading order
      {K::Down, "Root/Far"},  // straight below B; Under is covered and skipped
      {K::Left, "Root/Back"},  {K::Up, "Root/A"},     {K::Previous, "Root/Far"},  // wraps round backwards
      {K::Down, "Root/Far"},                                                      // nothing further down: it stays
      {K::Right, "Root/Back"}, {K::Left, "Root/Far"},  // round a row of like controls, both ways
  };
  for (const Step& s : steps) {
    canvas_->key(s.key);
    EXPECT_EQ(canvas_->focused(), s.focus);
  }
  EXPECT_TRUE(canvas_->focusShown());
  // The ring is drawn last, around the focused control.
  const DrawCommand& ring = canvas_->draw().commands().back();
  EXPECT_GT(ring.borderWidth, 0);
  // Root/Far begins at x 240, and the ring stands 4 outside it.
  EXPECT_FLOAT_EQ(ring.rect.x, 236);

  Probe::log().clear();
  EXPECT_TRUE(canvas_->key(K::Activate));
  EXPECT_EQ(pokes(), 1u);
  // Back runs the "Menu" handler given to the constructor, whichever control has the focus.
  EXPECT_TRUE(canvas_->key(K::Back));
  EXPECT_EQ(Probe::log().back(), "menu");
}

// The focus moves when Root/Onward comes within reach and not on later looks, so the player can
// move away from it. It moves silently: until a key is pressed no ring shows, and that first key
// only reveals the focus where it is.
TEST_F(CanvasTest, TheWayOnTakesTheFocusOnceAsItComesWithinReach) {
  using K = Canvas::Key;
  auto setOnwardShown = [this](bool shown) {
    runtime_->scene().object("Root/Onward")->setShown(shown);
    // The scene is changed directly, so the canvas has to be told to look again before it is asked
    // for the focus.
    canvas_->invalidate();
  };
  setOnwardShown(true);
  EXPECT_EQ(canvas_->focused(), "Root/Onward");
  EXPECT_FALSE(canvas_->focusShown()) << "a pointer player sees no ring yet";
  canvas_->key(K::Next);
  EXPECT_EQ(canvas_->focused(), "Root/Onward") << "the first key shows the focus where it went";
  canvas_->key(K::Next);
  EXPECT_EQ(canvas_->focused(), "Root/Back");
  canvas_->invalidate();
  EXPECT_EQ(canvas_->focused(), "Root/Back") << "taken once, not held";

  // Hidden first, so that it appears anew while the advert is up. Appearing under an advert does
  // not count as coming within reach; closing the advert does, and only then does the focus move.
  setOnwardShown(false);
  stage_.full = FullScreenOverlay{FullScreenOverlay::Kind::Interstitial, 3, false, {}};
  setOnwardShown(true);
  EXPECT_EQ(canvas_->focused(), "") << "an advert over it: out of reach";
  stage_.full.reset();
  canvas_->invalidate();
  EXPECT_EQ(canvas_->focused(), "Root/Onward") << "the advert closed, it came within reach";
}

TEST_F(CanvasTest, AdvertsDrawOverTheSceneAndOnlyTheirCloseControlTakesTaps) {
  stage_.banners.push_back({{20, 590, 320, 50}, "Try tapsum", {}});
  EXPECT_NE(textCommand("Try tapsum"), nullptr);
  // The middle of the banner: 20 + 320 / 2 and 590 + 50 / 2. A house banner without media only
  // blocks the tap, so it neither counts as a click nor reaches the scene below.
  ASSERT_NE(hits().at(180, 615), nullptr);
  EXPECT_EQ(hits().at(180, 615)->action, HitRegion::Action::Block);

  stage_.full = FullScreenOverlay{FullScreenOverlay::Kind::RewardedVideo, 3, false, {}};
  EXPECT_NE(textCommand("Reward in 3 s"), nullptr);
  canvas_->invalidate();
  Probe::log().clear();
  canvas_->tapAt(70, 50);
  EXPECT_EQ(pokes(), 0u) << "the advert covers the scene";
  EXPECT_FALSE(canvas_->key(Canvas::Key::Back)) << "no way out before the countdown ends";
  EXPECT_EQ(stage_.closed, 0);

  // The close control joins the hit map only once the advert may be closed. Until then neither a
  // tap nor the Back key ends it.
  stage_.full->closable = true;
  const HitRegion* close = hits().control(kAdvertClosePath);
  ASSERT_NE(close, nullptr);
  EXPECT_TRUE(canvas_->tapAt(close->rect.x + close->rect.w / 2, close->rect.y + close->rect.h / 2));
  EXPECT_EQ(stage_.closed, 1);
  canvas_->tapAt(70, 50);
  EXPECT_EQ(pokes(), 1u) << "closed, the scene takes taps again";
}

// With a media address the banner's region changes from blocking to clicking, and the image is
// painted after the house banner and hides it.
TEST_F(CanvasTest, AnAdServersBannerImageCoversTheHouseFaceAndATapOnItIsAClick) {
  stage_.banners.push_back({{20, 590, 320, 50}, "Try tapsum", {"https://ads.test/b.png", "image/png", 0, false}});
  const std::vector<DrawCommand>& list = canvas_->draw().commands();
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.back().kind, DrawCommand::Kind::Media) << "the image draws last, over the banner";
  EXPECT_EQ(list.back().media.uri, "https://ads.test/b.png");
  EXPECT_EQ(list.back().rect.y, 590);
  canvas_->invalidate();
  Probe::log().clear();
  EXPECT_TRUE(canvas_->tapAt(180, 615));
  EXPECT_EQ(stage_.clicked, 1);
  EXPECT_EQ(pokes(), 0u) << "the banner covers the scene";
}

TEST_F(CanvasTest, AnAdServersVideoPlaysUnderTheCountdownAndATapOnItIsAClick) {
  stage_.full = FullScreenOverlay{FullScreenOverlay::Kind::Interstitial,
                                  2,
                                  false,
                                  {"https://ads.test/v.mp4", "video/mp4", 1.5, true}};
  const std::vector<DrawCommand>& list = canvas_->draw().commands();
  // Both searches run over the same list, so comparing the two iterators compares paint order.
  // They are used before textCommand(), which draws again.
  auto video = std::find_if(list.begin(), list.end(),
                            [](const DrawCommand& c) { return c.kind == DrawCommand::Kind::Media; });
  ASSERT_NE(video, list.end());
  EXPECT_EQ(video->media.uri, "https://ads.test/v.mp4");
  EXPECT_EQ(video->media.seconds, 1.5);
  EXPECT_TRUE(video->media.muted);
  auto countdown = std::find_if(list.begin(), list.end(), [](const DrawCommand& c) { return c.text == "2"; });
  ASSERT_NE(countdown, list.end());
  EXPECT_GT(countdown, video) << "the countdown draws over the video";
  EXPECT_EQ(textCommand("tapsum house ads"), nullptr) << "the house look is for house adverts";

  canvas_->invalidate();
  Probe::log().clear();
  EXPECT_TRUE(canvas_->tapAt(70, 300));
  EXPECT_EQ(stage_.clicked, 1);
  EXPECT_EQ(pokes(), 0u) << "the advert still covers the scene";

  // The whole advert is clickable, so the close control has to win where the two overlap: one
  // close, and still one click.
  stage_.full->closable = true;
  const HitRegion* close = hits().control(kAdvertClosePath);
  ASSERT_NE(close, nullptr);
  canvas_->tapAt(close->rect.x + close->rect.w / 2, close->rect.y + close->rect.h / 2);
  EXPECT_EQ(stage_.closed, 1);
  EXPECT_EQ(stage_.clicked, 1) << "the close control is not a click";
}

// Focusing and activating by path follow the same rule as touch. A covered control, a hidden one
// and an unknown path each return false and poke nothing.
TEST_F(CanvasTest, ALayerControlTapsAndFocusesByPathOnlyWhatATouchCouldReach) {
  struct Case {
    const char* path;
    bool reachable;
  } cases[] = {{"Root/A", true}, {"Root/Under", false}, {"Root/Onward", false}, {"Root/Nowhere", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Probe::log().clear();
    EXPECT_EQ(canvas_->focus(c.path), c.reachable);
    EXPECT_EQ(canvas_->activate(c.path), c.reachable);
    EXPECT_EQ(pokes(), c.reachable ? 1u : 0u);
  }
  ASSERT_TRUE(canvas_->focus("Root/Far"));
  EXPECT_EQ(canvas_->focused(), "Root/Far");
  EXPECT_TRUE(canvas_->focusShown()) << "a focus from the layer shows the ring";
  // The layer and the keyboard share one focus, so Enter acts on a control that was focused by its
  // path.
  EXPECT_TRUE(canvas_->key(Canvas::Key::Activate)) << "Enter uses what the layer focused";
}

// Root/Under is left out because a panel covers it, and Root/Onward because it is hidden. The rest
// come in the order the Next key visits them.
TEST_F(CanvasTest, TheDescribedFrameListsReachableControlsInReadingOrderNamedByTheirTexts) {
  AccessibleFrame frame;
  canvas_->describe(frame);
  std::vector<std::string> paths, names;
  for (const AccessibleControl& c : frame.controls) {
    paths.push_back(c.path);
    names.push_back(c.name);
  }
  EXPECT_EQ(paths, (std::vector<std::string>{"Root/A", "Root/B", "Root/Back", "Root/Far"}))
      << "covered and hidden controls are left out";
  EXPECT_EQ(names[0], "Hi") << "a control without a text is named by the texts it holds";
  EXPECT_EQ(frame.advertPhase, AccessibleFrame::AdvertPhase::None);
}

// From 3 s to 1 s the sentence changes but the phase stays CountingDown, so a change of phase
// marks the one moment that matters, when the advert can be closed. Banners are described
// alongside the full-screen advert.
TEST_F(CanvasTest, TheDescribedFrameTellsAnAdvertByItsPhaseNotEverySecond) {
  stage_.banners.push_back({{20, 590, 320, 50}, "Try tapsum", {}});
  struct Case {
    int secondsLeft;
    bool closable;
    const char* advert;
    AccessibleFrame::AdvertPhase phase;
    std::vector<std::string> controls;
  } cases[] = {
      {3, false, "Rewarded video, closes in 3 s", AccessibleFrame::AdvertPhase::CountingDown, {}},
      {1, false, "Rewarded video, closes in 1 s", AccessibleFrame::AdvertPhase::CountingDown, {}},
      {0, true, "Rewarded video, can be closed now", AccessibleFrame::AdvertPhase::Closable, {"Close advert"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.advert);
    stage_.full = FullScreenOverlay{FullScreenOverlay::Kind::RewardedVideo, c.secondsLeft, c.closable, {}};
    canvas_->invalidate();
    AccessibleFrame frame;
    canvas_->describe(frame);
    EXPECT_EQ(frame.advert, c.advert);
    EXPECT_EQ(frame.advertPhase, c.phase);
    EXPECT_EQ(frame.banners, std::vector<std::string>{"Try tapsum"});
    std::vector<std::string> names;
    for (const AccessibleControl& control : frame.controls) names.push_back(control.name);
    EXPECT_EQ(names, c.controls) << "the scene under the advert takes no tap";
  }
  // The last row left the advert closable, so its close control can be activated by path like a
  // control of the scene.
  EXPECT_TRUE(canvas_->activate(kAdvertClosePath));
  EXPECT_EQ(stage_.closed, 1);
}

TEST_F(CanvasTest, HighContrastRecoloursTheSceneAndReducedMotionHoldsAPlayedClipStill) {
  // The width of the first box edged in this colour, or 0 when there is none, which fails the
  // comparison below without a null to follow.
  auto edgeWidth = [&](Color border) {
    for (const DrawCommand& c : draw().commands()) {
      if (c.kind == DrawCommand::Kind::Box && c.border == border && c.borderWidth > 0) return c.borderWidth;
    }
    return 0.0f;
  };
  canvas_->setAppearance({.reducedMotion = false, .highContrast = true});
  EXPECT_EQ(boxFilled(kRed), nullptr) << "no scene colour is left";
  EXPECT_GE(edgeWidth({255, 221, 0, 255}), 4) << "a control gets a thick yellow edge";
  EXPECT_EQ(textCommand("Hi")->color, (Color{255, 255, 255, 255}));
  ASSERT_TRUE(canvas_->focus("Root/A"));
  // The ring is painted last, so back() is the ring. It is white where the controls' edges are
  // yellow.
  EXPECT_EQ(draw().commands().back().border, (Color{255, 255, 255, 255})) << "the focus ring stands out from the edges";
  canvas_->setAppearance({});
  EXPECT_NE(boxFilled(kRed), nullptr) << "and back to the scene's own look";

  canvas_->setAppearance({.reducedMotion = true, .highContrast = false});
  runtime_->scene().object("Root/Mark")->animator()->setSpeed(1);
  frames(1);
  // A copy, because the loop draws again and compares each later frame with this one.
  const DrawCommand first = *textCommand("ok");
  for (int i = 0; i < 4; ++i) {
    frames(7);
    const DrawCommand* now = textCommand("ok");
    EXPECT_FLOAT_EQ(now->size, first.size);
    EXPECT_EQ(now->color.a, 255) << "the mark shows at once";
    EXPECT_FLOAT_EQ(now->rect.w, first.rect.w) << "and never moves";
  }
}

// The session's own canvas, on the game's scenes: its hit map follows every
// step and tap without a picture being drawn.
class SessionCanvasTest : public GameFixture {};

// Nothing calls invalidate() here: the session keeps its own canvas in step after each frame and
// tap. The first frame leads from the splash to the menu, and the tap on Easy loads the next
// scene.
TEST_F(SessionCanvasTest, FollowsTheSceneThroughStepsAndTaps) {
  open("Scenes/Splash");
  Canvas& canvas = session_->canvas();
  EXPECT_EQ(canvas.hits().control("Canvas/Easy"), nullptr) << "the splash has no buttons";
  frames(1);
  ASSERT_EQ(scenePath(), "Scenes/Menu");
  const HitRegion* easy = canvas.hits().control("Canvas/Easy");
  ASSERT_NE(easy, nullptr) << "the step brought the menu";
  // `easy` points into the hit map that the tap replaces, so it is read for the coordinates and
  // not used afterwards.
  EXPECT_TRUE(canvas.tapAt(easy->rect.x + easy->rect.w / 2, easy->rect.y + easy->rect.h / 2));
  EXPECT_EQ(scenePath(), "Scenes/animasyon");
  EXPECT_EQ(canvas.hits().control("Canvas/Easy"), nullptr) << "the tap's scene replaced the menu's buttons";
}

}  // namespace
}  // namespace game::testing
