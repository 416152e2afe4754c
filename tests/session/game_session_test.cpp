// When the game can change by itself, as a window asks before it sleeps: on
// the real scenes, the menu and an unsolved level settle once their adverts
// have come in, and stay settled until the player's next tap.
#include <gtest/gtest.h>

#include "game/levels/level_controller.h"
#include "game/shell/scene_paths.h"
#include "support/game_fixture.h"

namespace game::testing {
namespace {

class SessionDueTest : public GameFixture {
 protected:
  std::optional<double> due() { return session_->secondsUntilDue(); }
};

TEST_F(SessionDueTest, TheMenuIsDueUntilItsBannerAnswersThenSettles) {
  open(scenes::kStart);
  EXPECT_EQ(due(), 0.0) << "the splash has not started";
  frames(2);
  ASSERT_EQ(scenePath(), scenes::kMenu);
  EXPECT_EQ(due(), 0.0) << "the ad network's start is owed to the menu";
  frames(1);
  ASSERT_TRUE(due());
  EXPECT_NEAR(*due(), 1.0 - kFrame, 1e-6) << "the banner's answer, on game time";
  frames(60);
  EXPECT_EQ(due(), std::nullopt) << "the banner came in";
  frames(600);
  EXPECT_EQ(due(), std::nullopt) << "ten seconds on, still nothing to do";
}

TEST_F(SessionDueTest, AnUnsolvedLevelSettlesAndASolvedOneRunsOnToItsNextScene) {
  random.queued = {3, 1, 1, 1, 4, 1, 5, 1, 1, 1, 6, 1};
  open("Scenes/EasyScene");
  frames(120);
  EXPECT_EQ(due(), std::nullopt) << "its adverts came in and the board waits for a pick";
  for (int n : {1, 5, 7, 11}) ASSERT_EQ(tap("Canvas/Panel/Button" + std::to_string(n)), Runtime::TapResult::Ok);
  EXPECT_EQ(due(), 0.0) << "the last pick's slot flashes";
  frames(1);
  EXPECT_EQ(due(), 0.0) << "the match plays its animation";
}

// A pick's flash keeps the frames coming while it fades, and only then; a
// steady highlight (less motion) never changes, so it needs no frames.
TEST_F(SessionDueTest, APickIsDueWhileItsFlashFadesAndSettlesAfter) {
  struct Case {
    const char* name;
    bool steady;
    std::optional<double> duringFlash;
    float litAfter;
  };
  const Case cases[] = {{.name = "fading", .steady = false, .duringFlash = 0.0, .litAfter = 0},
                        {.name = "steady", .steady = true, .duringFlash = std::nullopt, .litAfter = 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    close();
    random.queued = {3, 1, 1, 1, 4, 1, 5, 1, 1, 1, 6, 1};
    open("Scenes/EasyScene");
    session_->setSteadyFlashes(c.steady);
    frames(120);
    ASSERT_EQ(due(), std::nullopt);
    ASSERT_EQ(tap("Canvas/Panel/Button1"), Runtime::TapResult::Ok);
    const SceneObject& slotA = *runtime_->scene().object("Canvas/Panel/Button13");
    EXPECT_EQ(slotA.highlight(), 1.0f) << "lit at once, before a frame";
    EXPECT_EQ(due(), c.duringFlash);
    frames(static_cast<int>(LevelController::kPickFlashSeconds / kFrame) - 2);
    EXPECT_EQ(due(), c.duringFlash);
    frames(3);
    EXPECT_EQ(due(), std::nullopt) << "the flash is over";
    EXPECT_EQ(slotA.highlight(), c.litAfter);
  }
}

// What a frontend shows after each shown step: a scene loaded at the end of
// a frame (the splash's hand-over) or by a tap has started, so its picture
// is the one its start fills in, never the template before it. A plain
// step, as the console steps, leaves that start to the next frame.
class SessionShownTest : public GameFixture {};

TEST_F(SessionShownTest, TheLaunchShowsTheMenuWithItsScoresFilledIn) {
  open(scenes::kStart);
  frames(1);
  ASSERT_EQ(scenePath(), scenes::kMenu);
  EXPECT_FALSE(session_->sceneStarted());
  EXPECT_EQ(text("Canvas/Easy/Score"), "") << "the template, before the menu's start";
  close();
  open(scenes::kStart);
  session_->stepShown(kFrame);
  ASSERT_EQ(scenePath(), scenes::kMenu);
  EXPECT_TRUE(session_->sceneStarted());
  EXPECT_EQ(text("Canvas/Easy/Score"), "\u2605 0");
}

TEST_F(SessionShownTest, ASceneATapLoadedStartsInTheNextShownStep) {
  open(scenes::kStart);
  session_->stepShown(kFrame);
  ASSERT_EQ(tap("Canvas/Medium"), Runtime::TapResult::Ok);
  ASSERT_EQ(scenePath(), "Scenes/MediumScene");
  EXPECT_FALSE(session_->sceneStarted()) << "loaded by the tap, started by the next frame";
  session_->stepShown(kFrame);
  EXPECT_TRUE(session_->sceneStarted());
}

}  // namespace
}  // namespace game::testing
