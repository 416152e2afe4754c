// What each board makes of the texts in its slots, on the real scenes: the
// three slot expressions, 32-bit wrapping, and the So-hard division with its
// blank, zero and overflowing divisors.
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/game_fixture.h"

namespace game::testing {
namespace {

std::string slot(int element) {
  std::string k = std::to_string(element);
  return "Canvas/Panel/Button" + k + "/rast" + k + "text";
}

struct SlotCase {
  const char* scene;
  std::vector<const char*> slots;  // A, B, C, D and, on the So-hard board, E
  std::string result;
};

const SlotCase kCases[] = {
    {"Scenes/MediumScene", {"2", "3", "4", "5"}, "7"},        // A × B + D − C
    {"Scenes/HardScene 2", {"2", "3", "4", "5"}, "-5"},       // A + D − C × B
    {"Scenes/SoHardScene", {"2", "3", "4", "7", "2"}, "-7"},  // A + D ÷ E − C × B
    {"Scenes/HardScene", {"?", "", "7a", "+-3"}, "0"},        // texts that are no numbers count as 0
    {"Scenes/HardScene", {" +2 ", "3", "1", "-4"}, "-5"},     // sign and blanks around a number are fine
    {"Scenes/HardScene", {"2147483647", "1", "-1", "1"}, "-2147483647"},
    {"Scenes/SoHardScene 1", {"5", "1", "1", "9", ""}, "4"},   // blank E: quotient 0
    {"Scenes/SoHardScene 1", {"5", "1", "1", "9", "0"}, "4"},  // E of 0: quotient 0
    {"Scenes/SoHardScene 1", {"5", "1", "1", "9", "nine"}, "4"},
    {"Scenes/SoHardScene3", {"0", "0", "0", "28", "29"}, "0"},
    {"Scenes/SoHardScene3", {"0", "0", "0", "29", "2"}, "14"},
    {"Scenes/SoHardScene3", {"0", "0", "0", "-7", "2"}, "-3"},  // truncates toward zero
    {"Scenes/SoHardScene3", {"0", "0", "0", "7", "-2"}, "-3"},
    {"Scenes/SoHardScene3", {"0", "0", "0", "-2147483648", "-1"}, "-2147483648"},  // wraps, no trap
    {"Scenes/SoHardScene3", {"1", "0", "0", "-2147483648", "-1"}, "-2147483647"},
    {"Scenes/SoHardScene3", {"0", "0", "0", "2147483647", "-1"}, "-2147483647"},
    {"Scenes/SoHardScene3", {"2147483647", "0", "0", "2147483647", "1"}, "-2"},
    {"Scenes/SoHardScene3", {"0", "65536", "65536", "0", "1"}, "0"},  // C × B wraps to 0
};

void PrintTo(const SlotCase& c, std::ostream* out) {
  *out << c.scene << " with";
  for (const char* s : c.slots) *out << " \"" << s << "\"";
}

class SlotExpressionTest : public GameFixture, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(SlotExpressionTest, TheResultDisplayShowsTheBoardsExpression) {
  const SlotCase& c = GetParam();
  random.seed(4);
  open(c.scene);
  frames(1);
  const int slots[] = {13, 14, 15, 16, 26};
  for (std::size_t s = 0; s < c.slots.size(); ++s) setText(slot(slots[s]), c.slots[s]);
  frames(1);
  const int result = c.slots.size() == 5 ? 27 : std::string(c.scene).find("Hard") != std::string::npos ? 22 : 18;
  EXPECT_EQ(text(slot(result)), c.result);
}

INSTANTIATE_TEST_SUITE_P(EveryBoard, SlotExpressionTest, ::testing::ValuesIn(kCases));

// With its slots as the scene starts them, a level whose target is 0 is
// solved on its first frame, on every board.
using ZeroTargetTest = GameFixture;

TEST_F(ZeroTargetTest, MatchesOnTheFirstFrameWithoutAPick) {
  struct Case {
    const char* scene;
    std::vector<std::int32_t> draws;
  };
  const Case cases[] = {
      {"Scenes/animasyon", {0, 0, 3, 0, 0, 2, 0, 6, 0, 0, 0, 0}},  // 3 × 2 + 0 − 6
      {"Scenes/HardScene", {1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {"Scenes/SoHardScene", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1}},
  };
  for (const Case& c : cases) {
    random.queued.assign(c.draws.begin(), c.draws.end());
    open(c.scene);
    frames(1);
    EXPECT_EQ(text(slot(17)), "0") << c.scene;
    EXPECT_EQ(runtime_->scene().object("Canvas/Correct")->animator()->speed(), 1.0f) << c.scene;
    EXPECT_EQ(runtime_->scene().object("Canvas/Wrong")->image()->fill(), 0.0f) << c.scene;
  }
}

}  // namespace
}  // namespace game::testing
