// A player's way through the game on the real binary, from a fresh data
// folder: splash, menu, the tutorial, the Easy cycle twice round, the Medium,
// Hard and So-hard cycles once round, then a relaunch. Each level is solved
// the way a player would: read the candidates and the target, find one
// number per slot that makes the equation, tap those buttons.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/levels/board.h"
#include "game/levels/level_table.h"
#include "platform/numbers.h"
#include "support/game_process.h"

namespace game::testing {
namespace {

std::string label(int k) { return "Canvas/Panel/Button" + std::to_string(k) + "/rast" + std::to_string(k) + "text"; }

class Player {
 public:
  explicit Player(GameProcess& game) : game_(game) {}

  std::string answer(const std::string& command) {
    std::string a = game_.ask(command);
    EXPECT_EQ(a.rfind("ok", 0), 0u) << command << " -> " << a << "\n" << game_.errors();
    return a.size() > 3 ? a.substr(3) : "";
  }
  std::string scene() { return answer("scene"); }
  std::string pref(const std::string& key) { return answer("pref " + key); }
  void tap(const std::string& path) { answer("tap " + path); }

  // Solves the level on screen and presses continue; the next scene has
  // started when this returns.
  void solveAndContinue() {
    answer("frames 1");  // a scene just loaded starts with its first frame
    const std::string path = scene();
    const LevelRow* row = nullptr;
    for (const LevelRow& r : levelTable()) {
      if (r.scene == path) row = &r;
    }
    ASSERT_NE(row, nullptr) << path << " is no level";
    const Board& board = *row->board;
    const std::int32_t target = parseInt(answer("text " + label(board.targetElement))).value_or(INT32_MIN);

    // Which buttons feed each slot, and what they show.
    std::vector<std::vector<std::pair<int, std::int32_t>>> feeds(static_cast<std::size_t>(board.slots));
    for (const PickHandler& p : board.picks) {
      auto shown = parseInt(answer("text " + label(p.element)));
      ASSERT_TRUE(shown) << path << ": candidate " << p.element << " shows no number";
      feeds[static_cast<std::size_t>(p.slot)].push_back({p.element, *shown});
    }
    std::vector<std::size_t> pick(feeds.size(), 0);
    for (;;) {
      std::array<std::int32_t, kMaxSlots> values{};
      for (std::size_t s = 0; s < feeds.size(); ++s) values[s] = feeds[s][pick[s]].second;
      if (evaluate(board.expression, values) == target) break;
      std::size_t s = 0;
      while (s < feeds.size() && ++pick[s] == feeds[s].size()) pick[s++] = 0;
      ASSERT_LT(s, feeds.size()) << path << ": no candidates make the target " << target;
    }
    for (std::size_t s = 0; s < feeds.size(); ++s) {
      tap("Canvas/Panel/Button" + std::to_string(feeds[s][pick[s]].first));
    }
    answer("frames 1");
    EXPECT_EQ(answer("text " + label(board.resultElement)), std::to_string(target)) << path;
    EXPECT_EQ(answer("speed Canvas/Correct"), "1") << path;
    answer("wait 1.5");
    ASSERT_EQ(answer("shown Canvas/ContinuePanel"), "true") << path;
    tap("Canvas/ContinuePanel/Continue");
    EXPECT_EQ(scene(), std::string(row->next)) << "the continue of " << path;
    answer("frames 1");
  }

 private:
  GameProcess& game_;
};

TEST(TierCyclesEndToEnd, FromAFreshStartRoundEveryTierAndBack) {
  TempDir data;
  {
    GameProcess game({"--data-dir", data.path().string(), "--seed", "2024"});
    Player player(game);
    player.answer("frames 2");
    ASSERT_EQ(player.scene(), "Scenes/Menu");

    // No tier record yet: Easy offers the tutorial, which stores nothing.
    player.tap("Canvas/Easy");
    ASSERT_EQ(player.scene(), "Scenes/animasyon");
    player.answer("frames 1");
    EXPECT_EQ(player.pref("hangisahne"), "absent");
    player.solveAndContinue();
    EXPECT_EQ(player.scene(), "Scenes/EasyScene");
    EXPECT_EQ(player.pref("skor"), "absent");
    EXPECT_EQ(player.pref("hangisahne"), "EasyScene");

    for (int win = 1; win <= 6; ++win) {
      player.solveAndContinue();
      EXPECT_EQ(player.pref("skor"), std::to_string(win));
      EXPECT_EQ(player.answer("text Canvas/Score"), std::to_string(win)) << "the next level shows the stored score";
    }
    EXPECT_EQ(player.scene(), "Scenes/EasyScene") << "twice round the Easy cycle";

    player.tap("Canvas/MenuButton");
    player.tap("Canvas/Medium");
    ASSERT_EQ(player.scene(), "Scenes/MediumScene");
    for (int win = 1; win <= 3; ++win) {
      player.solveAndContinue();
      EXPECT_EQ(player.pref("skorb"), std::to_string(win));
    }
    EXPECT_EQ(player.scene(), "Scenes/MediumScene");
    EXPECT_EQ(player.pref("skor"), "6") << "a tier touches only its own score";

    // Hard: the second level's start adds one more.
    player.tap("Canvas/MenuButton");
    player.tap("Canvas/Hard");
    ASSERT_EQ(player.scene(), "Scenes/HardScene");
    const char* hardScores[] = {"2", "3", "4", "5"};
    for (const char* expected : hardScores) {
      player.solveAndContinue();
      EXPECT_EQ(player.pref("skore"), expected) << "after reaching " << player.scene();
    }
    EXPECT_EQ(player.scene(), "Scenes/HardScene");
    EXPECT_EQ(player.pref("hangisahne"), "HardScene");

    player.tap("Canvas/MenuButton");
    player.tap("Canvas/SoHard");
    ASSERT_EQ(player.scene(), "Scenes/SoHardScene");
    for (int win = 1; win <= 3; ++win) {
      player.solveAndContinue();
      EXPECT_EQ(player.pref("skora"), std::to_string(win));
    }
    EXPECT_EQ(player.scene(), "Scenes/SoHardScene");
    EXPECT_EQ(player.pref("skorb"), "3");
    EXPECT_EQ(player.pref("skore"), "5");
    player.answer("quit");
    EXPECT_EQ(game.finish(), 0) << game.errors();
  }

  // A relaunch keeps every score, and Easy no longer offers the tutorial.
  GameProcess game({"--data-dir", data.path().string(), "--seed", "7"});
  Player player(game);
  player.answer("frames 2");
  ASSERT_EQ(player.scene(), "Scenes/Menu");
  EXPECT_EQ(player.pref("skor"), "6");
  EXPECT_EQ(player.pref("skorb"), "3");
  EXPECT_EQ(player.pref("skore"), "5");
  EXPECT_EQ(player.pref("skora"), "3");
  EXPECT_EQ(player.pref("hangisahne"), "SoHardScene");
  player.tap("Canvas/Easy");
  EXPECT_EQ(player.scene(), "Scenes/EasyScene");
  player.answer("frames 1");
  EXPECT_EQ(player.answer("text Canvas/Score"), "6");
  player.answer("quit");
  EXPECT_EQ(game.finish(), 0) << game.errors();
}

// The step from the first Hard level to the second raises the stored score
// by two: one at continue, one when the second level starts.
TEST(TierCyclesEndToEnd, TheHardScoreRisesByTwoIntoTheSecondLevel) {
  TempDir data;
  GameProcess game({"--data-dir", data.path().string(), "--seed", "5", "--scene", "Scenes/HardScene"});
  Player player(game);
  player.answer("frames 1");
  EXPECT_EQ(player.pref("skore"), "absent");
  player.solveAndContinue();
  EXPECT_EQ(player.scene(), "Scenes/HardScene 1");
  EXPECT_EQ(player.pref("skore"), "2");
  EXPECT_EQ(player.answer("text Canvas/Score"), "2");
  player.answer("quit");
  EXPECT_EQ(game.finish(), 0) << game.errors();
}

}  // namespace
}  // namespace game::testing
