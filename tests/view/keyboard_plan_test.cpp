// Keyboard play on a real level: the arrows follow the board's grid as it is
// drawn, Enter on a choice moves on to the next column, H jumps to the hint
// and C goes on. A solver that knows the answer from the game's state plans
// the fewest presses with these keys, plays them, and counts them.
#include <algorithm>
#include <deque>
#include <map>
#include <optional>

#include <gtest/gtest.h>

#include "game/levels/board.h"
#include "game/shell/scene_paths.h"
#include "support/game_fixture.h"

namespace game::testing {
namespace {

using Key = Canvas::Key;

constexpr Key kMoves[] = {Key::Up, Key::Down, Key::Left, Key::Right, Key::Next, Key::Previous};

const std::string kButton = "Canvas/Panel/Button";
const std::string kHint = "Canvas/Hint1Panel/Hint1";

// Easy 1 draws its columns A, B, D, C from the left, each three buttons high
// (1-3, 4-6, 10-12, 7-9, each dealt among its column's own places), with the
// hint panel below and the menu button above.
constexpr int kColumnFirst[] = {1, 4, 10, 7};

class KeyboardPlanTest : public GameFixture {
 protected:
  void SetUp() override { adsConfig.latency = 0; }

  Canvas& canvas() { return session_->canvas(); }
  std::string focused() { return std::string(canvas().focused()); }
  void press(Key key) {
    canvas().key(key);
    ++presses_;
  }

  std::vector<std::string> controls() {
    std::vector<std::string> out;
    for (const HitRegion& r : canvas().hits().regions()) {
      if (r.action == HitRegion::Action::Control) out.push_back(r.path);
    }
    return out;
  }
  const HitRegion& region(const std::string& path) { return *canvas().hits().control(path); }
  // The button of Easy 1 drawn at `row` (0 at the top) of `column` (0 at the left).
  std::string cell(int column, int row) {
    std::vector<std::string> buttons;
    for (int n = kColumnFirst[column]; n < kColumnFirst[column] + 3; ++n)
      buttons.push_back(kButton + std::to_string(n));
    std::sort(buttons.begin(), buttons.end(),
              [&](const std::string& a, const std::string& b) { return region(a).rect.y < region(b).rect.y; });
    return buttons[static_cast<std::size_t>(row)];
  }

  // Where each movement key takes the focus from each control: the real
  // canvas asked, the focus put back afterwards.
  void mapMoves() {
    const std::string at = focused();
    for (const std::string& from : controls()) {
      for (Key k : kMoves) {
        canvas().focus(from);
        canvas().key(k);
        moves_[from].emplace_back(k, focused());
      }
    }
    canvas().focus(at);
  }
  // The fewest movement keys from `from` to `to`, by breadth-first search;
  // nullopt when no keys lead there.
  std::optional<std::vector<Key>> route(const std::string& from, const std::string& to) {
    std::map<std::string, std::pair<std::string, Key>> cameFrom;
    std::deque<std::string> queue{from};
    cameFrom[from] = {from, Key::Up};
    while (!queue.empty() && !cameFrom.count(to)) {
      std::string at = queue.front();
      queue.pop_front();
      for (const auto& [k, next] : moves_[at]) {
        if (cameFrom.emplace(next, std::pair{at, k}).second) queue.push_back(next);
      }
    }
    if (!cameFrom.count(to)) return std::nullopt;
    std::vector<Key> keys;
    for (std::string at = to; at != from; at = cameFrom[at].first) keys.push_back(cameFrom[at].second);
    std::reverse(keys.begin(), keys.end());
    return keys;
  }
  // Where Enter on the choice `pick` leaves the focus, as the canvas moves it
  // on: the next choice to the right, as Right reaches it.
  std::string after(const std::string& pick) {
    for (const auto& [k, next] : moves_[pick]) {
      if (k == Key::Right && region(next).role == HitRegion::Role::Pick && region(next).rect.x > region(pick).rect.x)
        return next;
    }
    return pick;
  }

  // Plays Easy 1 drawn from `seed` to a match; the presses it took.
  void solve(std::uint64_t seed) {
    random.seed(seed);
    open(scenes::kEasy1);
    frames(1);
    presses_ = 0;
    moves_.clear();
    press(Key::Down);  // the first press shows where the focus is
    mapMoves();

    const Board& board = kBoard12;
    // Each slot's choices, and the slots in the order their columns are drawn.
    std::array<std::vector<std::pair<std::string, std::int32_t>>, kMaxSlots> choices;
    for (const PickHandler& p : board.picks) {
      choices[static_cast<std::size_t>(p.slot)].emplace_back(buttonPath(p.element),
                                                             std::stoi(text(elementPath(p.element))));
    }
    std::vector<int> order(static_cast<std::size_t>(board.slots));
    for (int s = 0; s < board.slots; ++s) order[static_cast<std::size_t>(s)] = s;
    auto columnX = [&](int s) { return region(choices[static_cast<std::size_t>(s)][0].first).rect.x; };
    std::sort(order.begin(), order.end(), [&](int a, int b) { return columnX(a) < columnX(b); });
    const std::int32_t target = std::stoi(text(elementPath(board.targetElement)));

    // Every way to fill the slots that makes the target, cheapest first.
    std::vector<std::string> best;
    std::size_t bestCost = SIZE_MAX;
    std::vector<std::size_t> pick(static_cast<std::size_t>(board.slots), 0);
    for (bool more = true; more;) {
      std::array<std::int32_t, kMaxSlots> values{};
      std::vector<std::string> plan;
      for (int s : order) {
        const auto& [path, value] = choices[static_cast<std::size_t>(s)][pick[static_cast<std::size_t>(s)]];
        values[static_cast<std::size_t>(s)] = value;
        plan.push_back(path);
      }
      if (evaluate(board.expression, values) == target) {
        std::size_t cost = 0;
        std::string at = focused();
        for (const std::string& p : plan) {
          std::optional<std::vector<Key>> keys = route(at, p);
          cost += keys ? keys->size() + 1 : SIZE_MAX / 8;
          at = after(p);
        }
        if (cost < bestCost) best = plan, bestCost = cost;
      }
      more = false;
      for (std::size_t s = 0; s < pick.size() && !more; ++s) {
        more = ++pick[s] < choices[s].size();
        if (!more) pick[s] = 0;
      }
    }
    EXPECT_FALSE(best.empty()) << "seed " << seed << ": no way to the target";

    for (const std::string& p : best) {
      std::optional<std::vector<Key>> keys = route(focused(), p);
      ASSERT_TRUE(keys) << "seed " << seed << ": no keys reach " << p;
      for (Key k : *keys) press(k);
      EXPECT_EQ(focused(), p) << "seed " << seed;
      press(Key::Activate);
    }
    frames(1);
    EXPECT_EQ(text(elementPath(board.resultElement)), text(elementPath(board.targetElement)))
        << "seed " << seed << ": the plan made no match";
  }

  int presses_ = 0;
  std::map<std::string, std::vector<std::pair<Key, std::string>>> moves_;
};

TEST_F(KeyboardPlanTest, TheArrowsFollowTheGridAsDrawnAndHJumpsToTheHint) {
  random.seed(3);
  open(scenes::kEasy1);
  frames(1);
  struct Case {
    const char* name;
    std::string from;
    Key key;
    std::string to;
  } cases[] = {
      {"down into the grid", "Canvas/MenuButton", Key::Down, cell(0, 0)},
      {"down the column", cell(0, 0), Key::Down, cell(0, 1)},
      {"right along the row", cell(1, 0), Key::Right, cell(2, 0)},
      {"right round the row", cell(3, 0), Key::Right, cell(0, 0)},
      {"left round the row", cell(0, 2), Key::Left, cell(3, 2)},
      {"up to the menu button in line", cell(0, 0), Key::Up, "Canvas/MenuButton"},
      {"up round a column with nothing above in line", cell(2, 0), Key::Up, cell(2, 2)},
      {"down below the grid to the hint", cell(1, 2), Key::Down, kHint},
      {"H from anywhere", cell(3, 1), Key::Hint, kHint},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(canvas().focus(c.from)) << c.name;
    EXPECT_TRUE(canvas().key(c.key)) << c.name;
    EXPECT_EQ(focused(), c.to) << c.name;
  }
}

TEST_F(KeyboardPlanTest, EnterOnAChoiceFillsItsSlotAndMovesOnToTheNextColumn) {
  random.seed(3);
  open(scenes::kEasy1);
  frames(1);
  const std::string slotA = elementPath(kBoard12.slotElement[kSlotA]);
  const std::string picked = cell(0, 1);
  ASSERT_TRUE(canvas().focus(picked));
  EXPECT_TRUE(canvas().key(Key::Activate));
  EXPECT_EQ(text(slotA), text(elementPath(std::stoi(picked.substr(kButton.size())))));
  EXPECT_EQ(focused(), cell(1, 1)) << "the same row of the next column";
  ASSERT_TRUE(canvas().focus(cell(3, 1)));
  EXPECT_TRUE(canvas().key(Key::Activate));
  EXPECT_EQ(focused(), cell(3, 1)) << "the last column keeps the focus";
  ASSERT_TRUE(canvas().focus("Canvas/MenuButton"));
  EXPECT_FALSE(canvas().key(Key::Onward)) << "C before the level is solved";
  EXPECT_EQ(scenePath(), "Scenes/EasyScene");
}

TEST_F(KeyboardPlanTest, CGoesOnOnceTheLevelIsSolved) {
  open(scenes::kEasy1);
  frames(1);
  // The level table's operands: slots A, B, C and D take r1, r5, r7 and r11.
  for (int n : {1, 5, 7, 11}) ASSERT_EQ(tap(kButton + std::to_string(n)), Runtime::TapResult::Ok);
  frames(100);
  ASSERT_TRUE(shown("Canvas/ContinuePanel"));
  EXPECT_TRUE(canvas().key(Key::Onward));
  frames(1);
  EXPECT_EQ(scenePath(), "Scenes/EasyScene1");
}

TEST_F(KeyboardPlanTest, OverTwentySeedsTheMedianPlayOfEasyOneTakesAtMostTenPresses) {
  std::vector<int> counts;
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    ASSERT_NO_FATAL_FAILURE(solve(seed));
    counts.push_back(presses_);
  }
  std::vector<int> sorted = counts;
  std::sort(sorted.begin(), sorted.end());
  const double median = (sorted[9] + sorted[10]) / 2.0;
  EXPECT_LE(median, 10) << ::testing::PrintToString(counts);
  RecordProperty("presses", ::testing::PrintToString(counts));
}

}  // namespace
}  // namespace game::testing
