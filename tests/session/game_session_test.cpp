// When the game can change by itself, as a window asks before it sleeps: on
// the real scenes, the menu and an unsolved level settle once their adverts
// have come in, and stay settled until the player's next tap.
#include <gtest/gtest.h>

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
  EXPECT_EQ(due(), std::nullopt) << "the picks show on the next frame";
  frames(1);
  EXPECT_EQ(due(), 0.0) << "the match plays its animation";
}

}  // namespace
}  // namespace game::testing
