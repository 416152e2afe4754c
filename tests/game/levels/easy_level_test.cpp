// The first Easy level on its real scene: drawing, picks, the frame
// evaluation, the match actions and continue.
#include <climits>

#include <gtest/gtest.h>

#include "support/game_fixture.h"

namespace game::testing {
namespace {

const std::string kTarget = "Canvas/Panel/Button17/rast17text";
const std::string kResult = "Canvas/Panel/Button18/rast18text";
const std::string kSlotA = "Canvas/Panel/Button13/rast13text";
const std::string kSlotB = "Canvas/Panel/Button14/rast14text";
const std::string kSlotC = "Canvas/Panel/Button15/rast15text";
const std::string kSlotD = "Canvas/Panel/Button16/rast16text";
const std::string kContinue = "Canvas/ContinuePanel";

std::string candidate(int n) { return "Canvas/Panel/Button" + std::to_string(n); }

class EasyLevelTest : public GameFixture {
 protected:
  // Starts "Scenes/EasyScene" with r1..r12 = `values` and runs its first frame.
  void startWith(std::vector<std::int32_t> values) {
    random.queued.assign(values.begin(), values.end());
    open("Scenes/EasyScene");
    frames(1);
  }
  float animatorSpeed() { return runtime_->scene().object("Canvas/Correct")->animator()->speed(); }
  float wrongFill() { return runtime_->scene().object("Canvas/Wrong")->image()->fill(); }
};

TEST_F(EasyLevelTest, DrawsTwelveCandidatesFromOneToFourteenAndShowsTheTarget) {
  startWith({3, 1, 1, 1, 4, 1, 5, 1, 1, 1, 6, 1});
  for (auto [low, high] : random.calls) {
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 15);
  }
  EXPECT_EQ(random.calls.size(), 12u);
  EXPECT_EQ(text(candidate(1) + "/rast1text"), "3");
  EXPECT_EQ(text(candidate(11) + "/rast11text"), "6");
  EXPECT_EQ(text(kTarget), "13") << "r1 * r5 + r11 - r7 = 3 * 4 + 6 - 5";
  EXPECT_EQ(animatorSpeed(), 0.0f) << "the correct animation is held still";
}

TEST_F(EasyLevelTest, NegativeTargetsShowTheirMinusSign) {
  startWith({1, 1, 1, 1, 1, 1, 14, 1, 1, 1, 1, 1});
  EXPECT_EQ(text(kTarget), "-12");
}

TEST_F(EasyLevelTest, PicksCopyTheButtonTextAndTheResultFollowsNextFrame) {
  startWith({3, 2, 1, 1, 4, 1, 5, 1, 1, 1, 6, 1});
  EXPECT_EQ(text(kResult), "0") << "the scene's initial slot texts are no numbers";
  tap(candidate(1));
  EXPECT_EQ(text(kSlotA), "3");
  tap(candidate(2));
  EXPECT_EQ(text(kSlotA), "2") << "a later pick replaces the slot's text";
  EXPECT_EQ(text(kResult), "0") << "the result changes only at the next frame";
  frames(1);
  EXPECT_EQ(text(kResult), "0") << "B is still no number";
  tap(candidate(5));
  tap(candidate(11));
  frames(1);
  EXPECT_EQ(text(kResult), "14") << "2 * 4 + 6 - 0";
}

TEST_F(EasyLevelTest, APickCopiesWhatTheButtonShowsNotTheDrawnValue) {
  startWith({3, 1, 1, 1, 4, 1, 5, 1, 1, 1, 6, 1});
  setText(candidate(1) + "/rast1text", " 9 ");
  tap(candidate(1));
  EXPECT_EQ(text(kSlotA), " 9 ");
}

TEST_F(EasyLevelTest, AMatchPlaysTheAnimationEmptiesTheWrongImageAndShowsContinueLater) {
  startWith({3, 1, 1, 1, 4, 1, 5, 1, 1, 1, 6, 1});
  for (int n : {1, 5, 7, 11}) tap(candidate(n));
  frames(1);
  EXPECT_EQ(animatorSpeed(), 1.0f);
  EXPECT_EQ(wrongFill(), 0.0f);
  EXPECT_FALSE(shown(kContinue));
  EXPECT_EQ(runtime_->pendingCalls(), 1u);
  frames(10);
  EXPECT_EQ(runtime_->pendingCalls(), 11u) << "every matching frame asks for one more delayed call";
  frames(79);
  EXPECT_FALSE(shown(kContinue));
  frames(1);
  EXPECT_TRUE(shown(kContinue)) << "1.5 s after the first matching frame";
}

TEST_F(EasyLevelTest, BreakingTheMatchStillShowsContinueAndKeepsTheAnimation) {
  startWith({3, 1, 1, 1, 4, 1, 5, 1, 1, 1, 6, 1});
  for (int n : {1, 5, 7, 11}) tap(candidate(n));
  frames(1);
  tap(candidate(2));  // slot A becomes 1
  frames(1);
  EXPECT_EQ(text(kResult), "5");
  EXPECT_EQ(animatorSpeed(), 1.0f);
  EXPECT_EQ(wrongFill(), 0.0f);
  frames(90);
  EXPECT_TRUE(shown(kContinue));
}

TEST_F(EasyLevelTest, AZeroTargetMatchesOnTheFirstFrameWithoutAPick) {
  startWith({1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1});
  EXPECT_EQ(text(kTarget), "0");
  EXPECT_EQ(animatorSpeed(), 1.0f);
  frames(89);
  EXPECT_FALSE(shown(kContinue));
  frames(1);
  EXPECT_TRUE(shown(kContinue)) << "1.5 s after the level started";
}

TEST_F(EasyLevelTest, AnySlotValuesEqualToTheTargetMatch) {
  startWith({3, 1, 1, 1, 4, 1, 5, 1, 1, 1, 6, 1});  // target 13
  setText(kSlotA, "2");
  setText(kSlotB, "5");
  setText(kSlotC, "-1");
  setText(kSlotD, "2");
  frames(1);
  EXPECT_EQ(text(kResult), "13");
  EXPECT_EQ(animatorSpeed(), 1.0f);
}

TEST_F(EasyLevelTest, SlotArithmeticWrapsAt32Bits) {
  startWith({3, 1, 1, 1, 4, 1, 5, 1, 1, 1, 6, 1});
  setText(kSlotA, "65536");
  setText(kSlotB, "65536");
  setText(kSlotC, "1");
  setText(kSlotD, "0");
  frames(1);
  EXPECT_EQ(text(kResult), "-1");
  setText(kSlotA, "2147483647");
  setText(kSlotB, "1");
  setText(kSlotC, "-1");
  frames(1);
  EXPECT_EQ(text(kResult), std::to_string(INT32_MIN));
}

TEST_F(EasyLevelTest, TheScoreIsLoadedShownRaisedAndStoredBeforeTheNextScene) {
  build();
  prefs_->setInt("skor", 41);
  startWith({1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1});
  EXPECT_EQ(text("Canvas/Score"), "41");
  frames(90);
  ASSERT_EQ(tap("Canvas/ContinuePanel/Continue"), Runtime::TapResult::Ok);
  EXPECT_EQ(scenePath(), "Scenes/EasyScene1");
  RecordsStore onDisk(std::make_unique<PrefsFile>(dir_ / "data/prefs.json"), records::kAll, collected_);
  EXPECT_EQ(onDisk.getInt("skor", 0), 42) << "a win is on disk before the next scene starts";
  frames(1);
  EXPECT_EQ(text("Canvas/Score"), "42") << "the next level's holder reads the stored score";
  EXPECT_EQ(tap("Canvas/ContinuePanel/Continue"), Runtime::TapResult::Hidden);
}

TEST_F(EasyLevelTest, WithoutARecordTheScoreIsTheHoldersOwnValue) {
  startWith({3, 1, 1, 1, 4, 1, 5, 1, 1, 1, 6, 1});
  EXPECT_EQ(text("Canvas/Score"), "0");
  EXPECT_FALSE(prefs_->has("skor")) << "starting a level writes no score";
}

TEST_F(EasyLevelTest, TheFirstLevelWritesTheTierRecordEveryFrameWithoutDirtyingIt) {
  startWith({3, 1, 1, 1, 4, 1, 5, 1, 1, 1, 6, 1});
  EXPECT_TRUE(prefs_->has("hangisahne"));
  EXPECT_EQ(*prefs_->describe("hangisahne"), "EasyScene");
  EXPECT_FALSE(prefs_->dirty()) << "saved at the end of the frame that wrote it";
  frames(5);
  EXPECT_FALSE(prefs_->dirty()) << "an unchanged write is not a change";
}

}  // namespace
}  // namespace game::testing
