// What the game tells a screen reader: each scene's heading, every control
// named by what it does, a level's state as labelled text, and an
// announcement for each pick, hint and the match.
#include <gtest/gtest.h>

#include "support/game_fixture.h"
#include "view/canvas.h"

namespace game::testing {
namespace {

class LevelDescriptionTest : public GameFixture {
 protected:
  AccessibleFrame describe() {
    AccessibleFrame frame;
    session_->canvas().describe(frame);
    return frame;
  }
  std::string nameOf(const AccessibleFrame& frame, std::string_view path) {
    for (const AccessibleControl& c : frame.controls) {
      if (c.path == path) return c.name;
    }
    return "(not listed)";
  }
  std::vector<std::string> lines(const AccessibleFrame& frame) {
    std::vector<std::string> out;
    for (const Description::Text& t : frame.scene.texts) out.push_back(t.label + ": " + t.value);
    return out;
  }
  // The tutorial's operands A, B, C, D are candidates 3, 6, 8 and 12.
  void openTutorial() {
    random.queued = {1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3};  // target 3 × 6 + 3 − 8 = 13
    open("Scenes/animasyon");
    frames(1);
  }
};

TEST_F(LevelDescriptionTest, EachSceneHasAHeadingAndItsControlsSayWhatTheyDo) {
  struct Case {
    const char* scene;
    const char* heading;
    const char* control;
    const char* name;
  } cases[] = {
      {"Scenes/Menu", "Menu", "Canvas/Easy", "Easy"},
      {"Scenes/Menu", "Menu", "Canvas/Mute", "Mute"},
      {"Scenes/animasyon", "Tutorial", "Canvas/Panel/Button4", "4, to slot B"},
      {"Scenes/animasyon", "Tutorial", "Canvas/MenuButton", "Menu"},
      {"Scenes/animasyon", "Tutorial", "Canvas/Hint1Panel/Hint1", "Free hint: fill A and B"},
      {"Scenes/EasyScene", "Easy, level 1", "Canvas/Panel/Button12", "3, to slot D"},
      {"Scenes/MediumScene 2", "Medium, level 3", "Canvas/Panel/Button7", "7, to slot C"},
      {"Scenes/HardScene 3", "Hard, level 4", "Canvas/Panel/Button18", "4, to slot A"},
      {"Scenes/SoHardScene", "So hard, level 1", "Canvas/Panel/Button22", "8, to slot E"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + c.control);
    random.queued = {1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2};
    open(c.scene);
    frames(1);
    AccessibleFrame frame = describe();
    EXPECT_EQ(frame.scene.heading, c.heading);
    EXPECT_EQ(nameOf(frame, c.control), c.name);
  }
}

TEST_F(LevelDescriptionTest, ALevelGivesItsTargetSlotsAndSumAsText) {
  openTutorial();
  EXPECT_EQ(lines(describe()), (std::vector<std::string>{"Target: 13", "Slot A: empty", "Slot B: empty",
                                                         "Slot C: empty", "Slot D: empty", "Sum: 0"}));
  open("Scenes/EasyScene");
  frames(1);
  EXPECT_EQ(lines(describe()).back(), "Score: 0") << "a level that keeps score says it";
}

TEST_F(LevelDescriptionTest, EachPickIsAnnouncedWithTheSumAndTheMatchOnceTheWayOnShows) {
  openTutorial();
  struct Case {
    const char* control;
    const char* said;
  } cases[] = {
      {"Canvas/Panel/Button3", "A is 3; the sum is 0, the target is 13"},
      {"Canvas/Panel/Button6", "B is 6; the sum is 18, the target is 13"},
      {"Canvas/Panel/Button12", "D is 3; the sum is 21, the target is 13"},
      {"Canvas/Panel/Button8", "C is 8; the sum is 13, the target is 13"},
  };
  unsigned count = describe().scene.saidCount;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    ASSERT_TRUE(session_->canvas().activate(c.control));
    frames(1);
    AccessibleFrame frame = describe();
    EXPECT_EQ(frame.scene.said, c.said);
    EXPECT_EQ(frame.scene.saidCount, ++count);
  }
  EXPECT_EQ(lines(describe())[1], "Slot A: 3");
  frames(120);
  AccessibleFrame solved = describe();
  EXPECT_EQ(solved.scene.said, "Solved. Continue.");
  EXPECT_EQ(solved.scene.saidCount, count + 1) << "said once, though the panel is asked for every frame";
  EXPECT_EQ(nameOf(solved, "Canvas/ContinuePanel/Continue"), "Continue");
  EXPECT_TRUE(session_->canvas().activate("Canvas/ContinuePanel/Continue"));
  frames(1);
  EXPECT_EQ(scenePath(), "Scenes/EasyScene");
}

TEST_F(LevelDescriptionTest, AHintIsAnnouncedWithTheSlotsItFilled) {
  openTutorial();
  ASSERT_TRUE(session_->canvas().activate("Canvas/Hint1Panel/Hint1"));
  EXPECT_EQ(describe().scene.said, "A is 3, B is 6; the sum is 18, the target is 13");
}

TEST_F(LevelDescriptionTest, InTurkishTheLevelIsDescribedAndAnnouncedInTurkish) {
  language = "tr";
  openTutorial();
  AccessibleFrame frame = describe();
  EXPECT_EQ(frame.scene.heading, "E\u011fitim");
  EXPECT_EQ(nameOf(frame, "Canvas/Panel/Button4"), "4, B kutusuna");
  EXPECT_EQ(lines(frame), (std::vector<std::string>{"Hedef: 13", "A kutusu: bo\u015f", "B kutusu: bo\u015f",
                                                    "C kutusu: bo\u015f", "D kutusu: bo\u015f", "Sonu\u00e7: 0"}));
  EXPECT_EQ(text("Canvas/Wrong/State"), "\u2717 hen\u00fcz de\u011fil");
  ASSERT_TRUE(session_->canvas().activate("Canvas/Hint1Panel/Hint1"));
  EXPECT_EQ(describe().scene.said, "A kutusu 3, B kutusu 6; sonu\u00e7 18, hedef 13");
  ASSERT_TRUE(session_->canvas().activate("Canvas/Hint2Panel/Hint2"));
  frames(120);
  EXPECT_EQ(describe().scene.said, "\u00c7\u00f6z\u00fcld\u00fc. Devam.");
  EXPECT_EQ(text("Canvas/Wrong/State"), "\u2713 \u00e7\u00f6z\u00fcld\u00fc");
}

TEST_F(LevelDescriptionTest, ASceneNotYetStartedHasItsHeadingButNoBoard) {
  open("Scenes/EasyScene");
  AccessibleFrame frame = describe();
  EXPECT_EQ(frame.scene.heading, "Easy, level 1");
  EXPECT_TRUE(frame.scene.texts.empty());
}

}  // namespace
}  // namespace game::testing
