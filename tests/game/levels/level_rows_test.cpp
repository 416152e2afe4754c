// Every level of every tier, and the tutorial, on its real scene: what it
// draws, the target it shows, the buttons that solve it, what continue
// stores and where it leads, and what its two hints write and hide. The
// expectations are written out here, from the game's design, not read from
// the level table.
#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "game/levels/level_table.h"
#include "platform/numbers.h"
#include "support/game_fixture.h"

namespace game::testing {
namespace {

using R = std::array<int, 21>;  // r[1] .. r[20]

enum Slot { A, B, C, D, E };

struct Level {
  const char* id;
  const char* scene;
  int low, high;  // inclusive range of every candidate
  int candidates;
  std::array<int, 5> operand;  // the rN standing in slot A..E's place (0: no slot E)
  int (*target)(const R&);
  const char* scoreKey;    // "" for the tutorial
  const char* tierRecord;  // "" for all but first levels
  const char* next;
  int scoreRiseAtStart;  // what starting the level itself adds to the stored score
  int lowest, highest;   // the tier's target range
};

// One row a level reads best.
// clang-format off
const Level kLevels[] = {
    {"animasyonkod", "Scenes/animasyon", 0, 9, 12, {3, 6, 8, 12, 0},
     [](const R& r) { return r[3] * r[6] + r[12] - r[8]; }, "", "", "Scenes/EasyScene", 0, -9, 90},
    {"GameBir", "Scenes/EasyScene", 1, 14, 12, {1, 5, 7, 11, 0},
     [](const R& r) { return r[1] * r[5] + r[11] - r[7]; }, "skor", "EasyScene", "Scenes/EasyScene1", 0, -12, 209},
    {"GameManageriki", "Scenes/EasyScene1", 1, 14, 12, {2, 4, 9, 10, 0},
     [](const R& r) { return r[2] * r[4] + r[10] - r[9]; }, "skor", "", "Scenes/EasyScene2", 0, -12, 209},
    {"GameManageruc", "Scenes/EasyScene2", 1, 14, 12, {3, 6, 8, 12, 0},
     [](const R& r) { return r[3] * r[6] + r[12] - r[8]; }, "skor", "", "Scenes/EasyScene", 0, -12, 209},
    {"mediumscene", "Scenes/MediumScene", 1, 29, 12, {1, 5, 7, 11, 0},
     [](const R& r) { return r[1] * r[5] + r[11] - r[7]; }, "skorb", "MediumScene", "Scenes/MediumScene 1", 0, -27, 869},
    {"MediumScenebir", "Scenes/MediumScene 1", 1, 29, 12, {2, 4, 9, 10, 0},
     [](const R& r) { return r[2] * r[4] + r[10] - r[9]; }, "skorb", "", "Scenes/MediumScene 2", 0, -27, 869},
    {"mediumsceneuc", "Scenes/MediumScene 2", 1, 29, 12, {3, 6, 8, 12, 0},
     [](const R& r) { return r[3] * r[6] + r[12] - r[8]; }, "skorb", "", "Scenes/MediumScene", 0, -27, 869},
    {"hardsacenebir", "Scenes/HardScene", 1, 19, 16, {1, 5, 7, 11, 0},
     [](const R& r) { return r[1] + r[11] - r[5] * r[7]; }, "skore", "HardScene", "Scenes/HardScene 1", 0, -359, 37},
    {"hardsceneiki", "Scenes/HardScene 1", 1, 19, 16, {2, 4, 9, 16, 0},
     [](const R& r) { return r[2] + r[16] - r[4] * r[9]; }, "skore", "", "Scenes/HardScene 2", 1, -359, 37},
    {"hardsceneuc", "Scenes/HardScene 2", 1, 19, 16, {3, 6, 15, 12, 0},
     [](const R& r) { return r[3] + r[12] - r[6] * r[15]; }, "skore", "", "Scenes/HardScene 3", 0, -359, 37},
    {"hardscenedort", "Scenes/HardScene 3", 1, 19, 16, {13, 6, 8, 12, 0},
     [](const R& r) { return r[12] + r[13] - r[6] * r[8]; }, "skore", "", "Scenes/HardScene", 0, -359, 37},
    {"sohardsacenebir", "Scenes/SoHardScene", 1, 29, 20, {1, 5, 7, 11, 19},
     [](const R& r) { return r[1] + r[11] / r[19] - r[5] * r[7]; }, "skora", "SoHardScene", "Scenes/SoHardScene 1", 0, -840, 57},
    {"sohardsceneiki", "Scenes/SoHardScene 1", 1, 29, 20, {2, 4, 9, 10, 20},
     [](const R& r) { return r[2] + r[10] / r[20] - r[4] * r[9]; }, "skora", "", "Scenes/SoHardScene3", 0, -840, 57},
    {"sohardscenedort", "Scenes/SoHardScene3", 1, 29, 20, {3, 6, 8, 12, 19},
     [](const R& r) { return r[3] + r[12] / r[19] - r[6] * r[8]; }, "skora", "", "Scenes/SoHardScene", 0, -840, 57},
};
// clang-format on

void PrintTo(const Level& level, std::ostream* out) { *out << level.id; }

const char* const kScoreKeys[] = {"skor", "skorb", "skore", "skora"};

std::string label(int element) {
  std::string k = std::to_string(element);
  return "Canvas/Panel/Button" + k + "/rast" + k + "text";
}
std::string button(int element) { return "Canvas/Panel/Button" + std::to_string(element); }
// r1..r12 show on Button1..12, the Hard and So-hard extras from Button18 on.
int elementOf(int n) { return n <= 12 ? n : n + 5; }
int slotElement(int slot) { return slot == E ? 26 : 13 + slot; }
int targetElement() { return 17; }
int resultElement(const Level& level) { return level.candidates == 12 ? 18 : level.candidates == 16 ? 22 : 27; }
int slotCount(const Level& level) { return level.operand[E] ? 5 : 4; }

class LevelRowTest : public GameFixture, public ::testing::WithParamInterface<Level> {
 protected:
  const Level& level() { return GetParam(); }

  // The drawn candidates, read back from the buttons.
  R shownCandidates() {
    R r{};
    for (int n = 1; n <= level().candidates; ++n) {
      auto value = parseInt(text(label(elementOf(n))));
      EXPECT_TRUE(value) << "r" << n << " shows no number";
      r[static_cast<std::size_t>(n)] = value.value_or(INT32_MIN);
    }
    return r;
  }

  void tapOperands() {
    for (int s = 0; s < slotCount(level()); ++s) {
      int shownOn = elementOf(level().operand[static_cast<std::size_t>(s)]);
      ASSERT_EQ(tap(button(shownOn)), Runtime::TapResult::Ok) << button(shownOn);
      EXPECT_EQ(text(label(slotElement(s))), text(label(shownOn))) << button(shownOn) << " feeds slot "
                                                                   << "ABCDE"[s];
    }
  }

  float correctSpeed() { return runtime_->scene().object("Canvas/Correct")->animator()->speed(); }

  std::string slotText(int s) { return text(label(slotElement(s))); }
  std::string operandText(const R& r, int s) {
    return std::to_string(r[static_cast<std::size_t>(level().operand[static_cast<std::size_t>(s)])]);
  }
  // The player picks every candidate that is not an operand, so each slot
  // holds a wrong pick ("pN", the text of candidate N) before a hint.
  void pickEveryWrongCandidate() {
    const auto& ops = level().operand;
    for (int n = 1; n <= level().candidates; ++n) {
      if (std::find(ops.begin(), ops.end(), n) != ops.end()) continue;
      setText(label(elementOf(n)), "p" + std::to_string(n));
      ASSERT_EQ(tap(button(elementOf(n))), Runtime::TapResult::Ok);
    }
    for (int s = 0; s < slotCount(level()); ++s)
      ASSERT_EQ(slotText(s)[0], 'p') << "slot "
                                     << "ABCDE"[s];
  }
  void showPanel(const std::string& path) { runtime_->scene().object(path)->setShown(true); }
  bool advertShowing() { return houseAds().fullScreen() != nullptr; }
};

// The hints, from the game's design: the tutorial's are free, every other
// level's need a loaded rewarded video, and in GameManageriki a successful
// hint 2 keeps the hint-2 panel in view.
const std::string kHint1 = "Canvas/Hint1Panel/Hint1";
const std::string kHint2 = "Canvas/Hint2Panel/Hint2";
const std::string kPanel1 = "Canvas/Hint1Panel";
const std::string kPanel2 = "Canvas/Hint2Panel";
bool freeHints(const Level& l) { return l.id == std::string_view("animasyonkod"); }
bool hint2KeepsHint2Panel(const Level& l) { return l.id == std::string_view("GameManageriki"); }

TEST_P(LevelRowTest, DrawsItsRangeShowsItsTargetAndIsSolvedByTheOperandButtons) {
  for (std::uint64_t seed : {1u, 2u, 3u, 17u, 99u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    random.seed(seed);
    random.calls.clear();
    open(level().scene);
    frames(1);

    ASSERT_EQ(random.calls.size(), static_cast<std::size_t>(level().candidates));
    for (auto [low, high] : random.calls) {
      EXPECT_EQ(low, level().low);
      EXPECT_EQ(high, level().high + 1) << "the upper bound is excluded";
    }
    R r = shownCandidates();
    for (int n = 1; n <= level().candidates; ++n) {
      EXPECT_GE(r[static_cast<std::size_t>(n)], level().low);
      EXPECT_LE(r[static_cast<std::size_t>(n)], level().high);
    }
    const std::string target = std::to_string(level().target(r));
    EXPECT_EQ(text(label(targetElement())), target);

    tapOperands();
    EXPECT_EQ(correctSpeed(), level().target(r) == 0 ? 1.0f : 0.0f) << "no match before the next frame";
    frames(1);
    EXPECT_EQ(text(label(resultElement(level()))), target);
    EXPECT_EQ(correctSpeed(), 1.0f);
  }
}

TEST_P(LevelRowTest, ContinueStoresOneMoreUnderItsOwnKeyAndLoadsTheNextScene) {
  build();
  if (*level().scoreKey) prefs_->setInt(level().scoreKey, 40);
  random.seed(5);
  open(level().scene);
  frames(1);
  EXPECT_EQ(prefs_->has("hangisahne"), *level().tierRecord != '\0') << "only first levels write the tier record";
  if (*level().tierRecord) {
    EXPECT_EQ(*prefs_->describe("hangisahne"), level().tierRecord);
  }
  if (*level().scoreKey) {
    EXPECT_EQ(prefs_->getInt(level().scoreKey, 0), 40 + level().scoreRiseAtStart);
    EXPECT_EQ(text("Canvas/Score"), std::to_string(40 + level().scoreRiseAtStart));
  } else {
    EXPECT_EQ(runtime_->scene().object("Canvas/Score"), nullptr) << "the tutorial has no score label";
  }

  tapOperands();
  frames(1 + 90);  // the match, then 1.5 s
  ASSERT_TRUE(shown("Canvas/ContinuePanel"));
  ASSERT_EQ(tap("Canvas/ContinuePanel/Continue"), Runtime::TapResult::Ok);
  EXPECT_EQ(scenePath(), level().next);
  for (const char* key : kScoreKeys) {
    if (key == std::string_view(level().scoreKey)) {
      EXPECT_EQ(prefs_->getInt(key, 0), 41 + level().scoreRiseAtStart);
    } else {
      EXPECT_FALSE(prefs_->has(key)) << "a level touches only its own tier's score: " << key;
    }
  }
}

// The column label standing over `cell`, or null.
const SceneObject* columnOver(const Rect& cell, const Scene& scene) {
  for (const auto& o : scene.objects()) {
    const Rect* r = o->def().rect ? &*o->def().rect : nullptr;
    if (o->path().starts_with("Canvas/Panel/Column") && r && r->x <= cell.x && cell.x + cell.w <= r->x + r->w) {
      return o.get();
    }
  }
  return nullptr;
}

// Each candidate button copies its text into one slot, the one its column
// is labelled with, and no other.
TEST_P(LevelRowTest, EveryCandidateButtonFeedsTheSlotItsColumnNames) {
  random.seed(8);
  open(level().scene);
  frames(1);
  std::array<int, 5> fed{};
  for (int n = 1; n <= level().candidates; ++n) {
    for (int s = 0; s < slotCount(level()); ++s) setText(label(slotElement(s)), "?");
    setText(label(elementOf(n)), "x" + std::to_string(n));
    ASSERT_EQ(tap(button(elementOf(n))), Runtime::TapResult::Ok);
    int into = -1;
    for (int s = 0; s < slotCount(level()); ++s) {
      if (text(label(slotElement(s))) == "x" + std::to_string(n)) {
        EXPECT_EQ(into, -1) << "r" << n << " lands in two slots";
        into = s;
      }
    }
    ASSERT_GE(into, 0) << "r" << n << " lands in no slot";
    ++fed[static_cast<std::size_t>(into)];
    // The label of the column it sits in names the letter its slot shows.
    const std::optional<std::string>& letter = runtime_->scene().object(label(slotElement(into)))->def().placeholder;
    ASSERT_TRUE(letter) << "slot " << into << " shows no letter while empty";
    const SceneObject* heading = columnOver(*runtime_->scene().object(button(elementOf(n)))->def().rect,
                                            runtime_->scene());
    ASSERT_NE(heading, nullptr) << "r" << n << " sits under no column label";
    EXPECT_EQ(heading->textPart()->text(), "to " + *letter) << "r" << n;
  }
  for (int s = 0; s < slotCount(level()); ++s)
    EXPECT_EQ(fed[static_cast<std::size_t>(s)], level().candidates / slotCount(level()));
}

// On screen, left to right, the empty slots show the letters A, B, ... in
// the order the equation reads, and the columns' labels read "to A",
// "to B", ... in the same order; the state beside the target says it in
// words, and changes to them when the board is solved.
TEST_P(LevelRowTest, TheSlotsAndColumnsReadInTheOrderTheEquationShows) {
  random.seed(8);
  open(level().scene);
  frames(1);
  const DrawList& list = session_->canvas().draw();
  auto drawnIn = [&list](const Rect& r) {
    std::string out;
    for (const DrawCommand& c : list.commands()) {
      if (c.kind == DrawCommand::Kind::Text && c.rect.x == r.x && c.rect.y == r.y) out = c.text;
    }
    return out;
  };
  std::vector<std::pair<float, std::string>> slots, columns;
  for (int s = 0; s < slotCount(level()); ++s) {
    const Rect r = *runtime_->scene().object(button(slotElement(s)))->def().rect;
    slots.emplace_back(r.x, drawnIn(r));
  }
  for (const auto& o : runtime_->scene().objects()) {
    if (o->path().starts_with("Canvas/Panel/Column")) columns.emplace_back(o->def().rect->x, o->text()->text());
  }
  std::sort(slots.begin(), slots.end());
  std::sort(columns.begin(), columns.end());
  ASSERT_EQ(columns.size(), slots.size());
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const std::string letter(1, "ABCDE"[i]);
    EXPECT_EQ(slots[i].second, letter) << "slot " << i + 1 << " from the left";
    EXPECT_EQ(columns[i].second, "to " + letter) << "column " << i + 1 << " from the left";
  }
  // Empty slots count as 0, and every board's equation makes 0 of them.
  const bool solvedAtOnce = text(label(17)) == "0";
  EXPECT_EQ(text("Canvas/Wrong/State"), solvedAtOnce ? "\u2713 solved" : "\u2717 not yet");
  for (int s = 0; s < slotCount(level()); ++s) {
    ASSERT_EQ(tap(button(elementOf(level().operand[static_cast<std::size_t>(s)]))), Runtime::TapResult::Ok);
  }
  frames(1);
  EXPECT_EQ(text("Canvas/Wrong/State"), "\u2713 solved");
}

// The extremes of each level's target: its operands at the ends of the
// range, in the direction that pushes the target furthest.
TEST_P(LevelRowTest, TargetsReachTheEndsOfTheTiersRange) {
  const Level& l = level();
  const bool timesFirst = l.candidates == 12;  // A × B + D − C; else A + D (÷ E) − C × B
  for (bool lowest : {true, false}) {
    SCOPED_TRACE(lowest ? "lowest" : "highest");
    std::vector<std::int32_t> values(static_cast<std::size_t>(l.candidates), l.low);
    auto set = [&](int slot, bool high) {
      values[static_cast<std::size_t>(l.operand[static_cast<std::size_t>(slot)] - 1)] = high ? l.high : l.low;
    };
    for (int s : {A, B, D}) set(s, !lowest);
    set(C, lowest);
    if (!timesFirst) set(B, lowest);
    if (l.operand[E]) set(E, lowest);
    random.queued.assign(values.begin(), values.end());
    open(l.scene);
    frames(1);
    R r{};
    for (std::size_t n = 1; n <= values.size(); ++n) r[n] = values[n - 1];
    EXPECT_EQ(l.target(r), lowest ? l.lowest : l.highest);
    EXPECT_EQ(text(label(targetElement())), std::to_string(lowest ? l.lowest : l.highest));
  }
}

// A phone player can reach every control: inside the canvas, at least
// 44 px each way, none covering another, and one of them leads to the menu.
TEST_P(LevelRowTest, EveryControlIsTappableAndOneLeadsBackToTheMenu) {
  random.seed(2);
  open(level().scene);
  frames(1);
  std::vector<const SceneObject*> controls;
  for (const auto& object : runtime_->scene().objects()) {
    if (!object->isControl()) continue;
    ASSERT_TRUE(object->def().rect) << object->path();
    const Rect r = *object->def().rect;
    EXPECT_GE(r.w, 44) << object->path();
    EXPECT_GE(r.h, 44) << object->path();
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= 360 && r.y + r.h <= 640) << object->path();
    if (object->shownInTree()) controls.push_back(object.get());
  }
  for (std::size_t i = 0; i < controls.size(); ++i) {
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      const Rect a = *controls[i]->def().rect, b = *controls[j]->def().rect;
      EXPECT_FALSE(a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h)
          << controls[i]->path() << " overlaps " << controls[j]->path();
    }
  }
  ASSERT_EQ(tap("Canvas/MenuButton"), Runtime::TapResult::Ok);
  EXPECT_EQ(scenePath(), "Scenes/Menu");
}

TEST_P(LevelRowTest, WithAVideoHintOneThenHintTwoWriteTheOperandsOverThePicksAndTheNextFrameMatches) {
  const bool free = freeHints(level()), keeps = hint2KeepsHint2Panel(level());
  random.seed(21);
  open(level().scene);
  frames(70);  // the video the scene asked for has loaded
  ASSERT_EQ(houseAds().rewardedVideo().isLoaded(), !free) << "only rewarded levels load a video";
  const R r = shownCandidates();
  EXPECT_TRUE(shown(kPanel1));
  EXPECT_FALSE(shown(kPanel2)) << "a level starts with the hint-1 panel";
  pickEveryWrongCandidate();

  ASSERT_EQ(tap(kHint1), Runtime::TapResult::Ok);
  EXPECT_EQ(advertShowing(), !free) << "a rewarded hint shows the video";
  EXPECT_EQ(slotText(A), operandText(r, A));
  EXPECT_EQ(slotText(B), operandText(r, B));
  for (int s = C; s < slotCount(level()); ++s) EXPECT_EQ(slotText(s)[0], 'p') << "hint 1 writes A and B only";
  EXPECT_FALSE(shown(kPanel1));
  EXPECT_TRUE(shown(kPanel2));
  if (!free) {
    EXPECT_EQ(tap(kHint2), Runtime::TapResult::Covered) << "the video covers the level";
    ASSERT_TRUE(houseAds().close()) << "the player leaves the video before its countdown ends";
  }
  frames(1);
  EXPECT_EQ(slotText(A), operandText(r, A)) << "closing the video early takes nothing back";
  EXPECT_EQ(slotText(B), operandText(r, B));

  frames(70);  // the next video loads by itself
  ASSERT_EQ(houseAds().rewardedVideo().isLoaded(), !free);
  ASSERT_EQ(tap(kHint2), Runtime::TapResult::Ok);
  EXPECT_EQ(advertShowing(), !free);
  for (int s = C; s < slotCount(level()); ++s)
    EXPECT_EQ(slotText(s), operandText(r, s)) << "slot "
                                              << "ABCDE"[s];
  EXPECT_EQ(shown(kPanel1), !keeps);
  EXPECT_EQ(shown(kPanel2), keeps);

  frames(1);
  EXPECT_EQ(text(label(resultElement(level()))), std::to_string(level().target(r)));
  EXPECT_EQ(correctSpeed(), 1.0f) << "the slots match while the video is still showing";
  frames(90);
  EXPECT_TRUE(shown("Canvas/ContinuePanel"));
}

TEST_P(LevelRowTest, WithoutAVideoHintsHideTheirPanelsAndWriteNothing) {
  adsConfig.fill = HouseAdsConfig::Fill::NoFill;
  random.seed(4);
  open(level().scene);
  frames(70);
  const R r = shownCandidates();
  pickEveryWrongCandidate();
  std::vector<std::string> picked;
  picked.reserve(static_cast<std::size_t>(slotCount(level())));
  for (int s = 0; s < slotCount(level()); ++s) picked.push_back(slotText(s));
  showPanel(kPanel2);  // both panels in view, to see which one each hint hides

  ASSERT_EQ(tap(kHint1), Runtime::TapResult::Ok);
  EXPECT_FALSE(shown(kPanel1));
  EXPECT_TRUE(shown(kPanel2)) << (freeHints(level()) ? "a free hint 1 hands over" : "hint 1 leaves the other panel");
  if (freeHints(level())) {
    // With no advertising at all the tutorial's hints still work.
    EXPECT_EQ(slotText(A), operandText(r, A));
    ASSERT_EQ(tap(kHint2), Runtime::TapResult::Ok);
    EXPECT_EQ(slotText(D), operandText(r, D));
    EXPECT_TRUE(shown(kPanel1));
    return;
  }
  ASSERT_EQ(tap(kHint2), Runtime::TapResult::Ok);
  EXPECT_FALSE(shown(kPanel1));
  EXPECT_FALSE(shown(kPanel2)) << "hint 2 without a video hides both panels";
  for (int s = 0; s < slotCount(level()); ++s) EXPECT_EQ(slotText(s), picked[static_cast<std::size_t>(s)]);
  EXPECT_FALSE(advertShowing());
  EXPECT_EQ(houseAds().videoState(), HouseAds::State::Failed);
}

std::string rowName(const ::testing::TestParamInfo<Level>& info) { return info.param.id; }

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelRowTest, ::testing::ValuesIn(kLevels), rowName);

// Every registered level is a row here.
TEST(LevelRows, EveryRegisteredLevelIsCovered) {
  std::set<std::string_view> ids;
  for (const Level& l : kLevels) ids.insert(l.id);
  EXPECT_EQ(ids.size(), levelTable().size());
  for (const LevelRow& row : levelTable()) EXPECT_TRUE(ids.count(row.id)) << row.id;
}

}  // namespace
}  // namespace game::testing
