// What a pick shows on the real Easy level: the slot it fills lights up in
// the draw list and goes dark after its time (or, with steady flashes, stays
// lit), and a dealt candidate is drawn where its taps land.
#include <gtest/gtest.h>

#include "game/levels/level_controller.h"
#include "support/game_fixture.h"
#include "view/scene_painter.h"

namespace game::testing {
namespace {

const std::string kSlotA = "Canvas/Panel/Button13";

class PickFeedbackTest : public GameFixture {
 protected:
  void openEasy() {
    random.queued = {3, 1, 1, 1, 4, 1, 5, 1, 1, 1, 6, 1};
    open("Scenes/EasyScene");
    frames(1);
  }
  // The highlight ring drawn round `rect`, if any.
  const DrawCommand* ringRound(const Rect& rect) {
    for (const DrawCommand& c : session_->canvas().draw().commands()) {
      const bool lit = c.border.r == kHighlightColor.r && c.border.g == kHighlightColor.g &&
                       c.border.b == kHighlightColor.b && c.border.a > 0;
      if (c.kind == DrawCommand::Kind::Box && lit && c.rect.x < rect.x && c.rect.x + c.rect.w > rect.x + rect.w &&
          c.rect.y < rect.y && c.rect.y + c.rect.h > rect.y + rect.h) {
        return &c;
      }
    }
    return nullptr;
  }
};

TEST_F(PickFeedbackTest, ThePickedSlotLightsUpForItsTimeOrStaysLitWhenSteady) {
  struct Case {
    const char* name;
    bool steady;
    bool litAfter;
  };
  const Case cases[] = {{.name = "flash", .steady = false, .litAfter = false},
                        {.name = "reduced motion", .steady = true, .litAfter = true}};
  const int flashFrames = static_cast<int>(LevelController::kPickFlashSeconds / kFrame);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    close();
    openEasy();
    // Steady as the player's reduced-motion setting asks, page and window alike.
    session_->setAppearance({.reducedMotion = c.steady, .highContrast = false});
    const Rect slot = *runtime_->scene().object(kSlotA)->def().rect;
    EXPECT_EQ(ringRound(slot), nullptr) << "nothing lit before a pick";
    ASSERT_EQ(tap("Canvas/Panel/Button1"), Runtime::TapResult::Ok);
    const DrawCommand* ring = ringRound(slot);
    ASSERT_NE(ring, nullptr) << "lit as the pick lands";
    const std::uint8_t first = ring->border.a;
    frames(flashFrames / 2);
    ring = ringRound(slot);
    ASSERT_NE(ring, nullptr) << "still lit half way";
    if (c.steady) {
      EXPECT_EQ(ring->border.a, first);
    } else {
      EXPECT_LT(ring->border.a, first) << "fading";
    }
    frames(flashFrames);
    EXPECT_EQ(ringRound(slot) != nullptr, c.litAfter);
    EXPECT_EQ(audio().count("pick").started, 1u);
  }
}

TEST_F(PickFeedbackTest, ANewPickMovesTheLightAndANewSceneHasNone) {
  openEasy();
  session_->setSteadyFlashes(true);
  const Rect slotA = *runtime_->scene().object(kSlotA)->def().rect;
  const Rect slotB = *runtime_->scene().object("Canvas/Panel/Button14")->def().rect;
  ASSERT_EQ(tap("Canvas/Panel/Button1"), Runtime::TapResult::Ok);
  ASSERT_EQ(tap("Canvas/Panel/Button4"), Runtime::TapResult::Ok);
  EXPECT_EQ(ringRound(slotA), nullptr);
  EXPECT_NE(ringRound(slotB), nullptr);
  ASSERT_EQ(tap("Canvas/MenuButton"), Runtime::TapResult::Ok);
  frames(1);
  ASSERT_EQ(scenePath(), "Scenes/Menu");
  for (const auto& o : runtime_->scene().objects()) EXPECT_EQ(o->highlight(), 0.0f) << o->path();
}

// The painter and the hit map place a dealt candidate alike: its number is
// drawn inside the region a tap on it lands in, for every candidate.
TEST_F(PickFeedbackTest, EachCandidateIsDrawnWhereItsTapsLand) {
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    close();
    placementSeed = seed;
    random.calls.clear();
    openEasy();
    EXPECT_EQ(random.calls.size(), 12u) << "the game's stream gives the twelve candidates and nothing for places";
    int moved = 0;
    for (int n = 1; n <= 12; ++n) {
      const std::string path = "Canvas/Panel/Button" + std::to_string(n);
      const HitRegion* region = session_->canvas().hits().control(path);
      ASSERT_NE(region, nullptr) << path;
      if (region->rect.x != runtime_->scene().object(path)->def().rect->x ||
          region->rect.y != runtime_->scene().object(path)->def().rect->y) {
        ++moved;
      }
      const std::string value = text(path + "/rast" + std::to_string(n) + "text");
      bool drawnThere = false;
      for (const DrawCommand& c : session_->canvas().draw().commands()) {
        drawnThere |= c.kind == DrawCommand::Kind::Text && c.text == value && c.rect.x == region->rect.x &&
                      c.rect.y == region->rect.y;
      }
      EXPECT_TRUE(drawnThere) << path << " \"" << value << "\"";
    }
    EXPECT_GT(moved, 0) << "some candidates trade places";
  }
}

}  // namespace
}  // namespace game::testing
