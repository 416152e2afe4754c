// The board as a player meets it through the real binary: a pick and a match
// are heard unless muted, the candidates' places are dealt afresh for each
// seed while every value the game draws stays what that seed always drew,
// and the menu shows the tiers' scores from the records.
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include <gtest/gtest.h>

#include "support/run_game.h"

namespace game::testing {
namespace {

const std::string kButton = "Canvas/Panel/Button";

std::string candidate(int n) { return kButton + std::to_string(n) + "/rast" + std::to_string(n) + "text"; }

// The first level of Hard is solved by r1, r5, r7 and r11.
std::vector<Step> solveHardOne() {
  return {"tap " + kButton + "1", "tap " + kButton + "5", "tap " + kButton + "7", "tap " + kButton + "11"};
}

TEST(BoardEndToEnd, PicksAndTheMatchAreHeardAndMutedNone) {
  struct Case {
    const char* name;
    bool muted;
    const char* heard;  // the sounds command's answer once Hard 1 is solved
  };
  const Case cases[] = {
      {.name = "sound on", .muted = false, .heard = "ok click=1 pick=4 match=1"},
      {.name = "muted", .muted = true, .heard = "ok click=0 pick=0 match=0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir data;
    std::vector<Step> steps = {"frames 1"};
    if (c.muted) steps.emplace_back("tap Canvas/Mute");
    steps.emplace_back("tap Canvas/Hard");
    steps.emplace_back("frames 1");
    steps.emplace_back("before the picks", "sounds");
    for (Step& s : solveHardOne()) steps.push_back(std::move(s));
    steps.emplace_back("after the picks", "sounds");
    steps.emplace_back("frames 1");
    steps.emplace_back("after the match", "sounds");
    steps.emplace_back("frames 30");
    steps.emplace_back("a match plays once", "sounds");
    steps.emplace_back("audio");
    ScriptRun run = runScript({"--data-dir", data.path().string(), "--seed", "5", "--scene", "Scenes/Menu"}, steps);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_TRUE(run.answeredAll());
    const std::string click = c.muted ? "0" : "1";
    expectAnswers(run, {{"before the picks", "ok click=" + click + " pick=0 match=0"},
                        {"after the picks", "ok click=" + click + " pick=" + (c.muted ? "0" : "4") + " match=0"},
                        {"after the match", c.heard},
                        {"a match plays once", c.heard},
                        // Picks and matches are no clicks: the audio command tells what it always told.
                        // (the mute button clicks too, unheard as the pause comes first).
                        {"audio", c.muted ? "ok paused=true clicks=2" : "ok paused=false clicks=1"}});
  }
}

// What a seed draws on the first level of Easy, Hard and So-hard, as the
// game drew it before the board's places were dealt: r1.. and the target.
struct Pinned {
  std::uint64_t seed;
  const char* scene;
  std::vector<int> candidates;
  int target;
};

TEST(BoardEndToEnd, TheDealMovesTheSolvingCandidatesAndNoDrawnValue) {
  // clang-format off
  const Pinned pinned[] = {
      {7, "Scenes/EasyScene", {3, 10, 14, 8, 3, 13, 13, 14, 1, 7, 6, 6}, 2},
      {7, "Scenes/HardScene", {2, 13, 6, 19, 18, 6, 18, 1, 2, 11, 11, 7, 5, 8, 18, 14}, -311},
      {7, "Scenes/SoHardScene", {22, 15, 21, 17, 21, 21, 12, 14, 10, 9, 7, 25, 4, 1, 25, 7, 11, 20, 13, 10}, -230},
      {21, "Scenes/EasyScene", {12, 12, 6, 3, 2, 3, 13, 7, 7, 7, 5, 5}, 16},
      {21, "Scenes/HardScene", {4, 8, 6, 2, 5, 12, 5, 2, 9, 4, 18, 15, 13, 14, 13, 7}, -3},
      {21, "Scenes/SoHardScene", {27, 24, 15, 21, 3, 25, 6, 25, 21, 29, 20, 29, 12, 26, 17, 13, 28, 19, 13, 23}, 10},
  };
  // clang-format on
  auto elementOf = [](int n) { return n <= 12 ? n : n + 5; };
  for (const Pinned& p : pinned) {
    SCOPED_TRACE(std::string(p.scene) + " seed " + std::to_string(p.seed));
    TempDir data;
    std::vector<Step> steps = {"frames 1", {"target", "text " + candidate(17)}};
    for (std::size_t n = 1; n <= p.candidates.size(); ++n) {
      steps.emplace_back("r" + std::to_string(n), "text " + candidate(elementOf(static_cast<int>(n))));
    }
    ScriptRun run = runScript({"--data-dir", data.path().string(), "--seed", std::to_string(p.seed), "--scene",
                               p.scene},
                              steps);
    ASSERT_TRUE(run.answeredAll()) << run.errors;
    EXPECT_EQ(run["target"], "ok " + std::to_string(p.target));
    for (std::size_t n = 1; n <= p.candidates.size(); ++n) {
      EXPECT_EQ(run["r" + std::to_string(n)], "ok " + std::to_string(p.candidates[n - 1])) << "r" << n;
    }
  }

  // Over 40 seeds the candidates that solve level 1 of each tier land on
  // every place of their column, and --seed deals the same places again.
  const int solving[] = {1, 5, 7, 11};
  for (const char* scene : {"Scenes/EasyScene", "Scenes/MediumScene", "Scenes/HardScene"}) {
    SCOPED_TRACE(scene);
    std::map<int, std::set<std::string>> centres;  // candidate, the centres it was drawn at
    std::string seed3;
    for (int seed = 1; seed <= 40; ++seed) {
      TempDir data;
      std::vector<Step> steps = {"frames 1"};
      for (int n : solving) steps.emplace_back("where " + kButton + std::to_string(n));
      ScriptRun run = runScript({"--data-dir", data.path().string(), "--seed", std::to_string(seed), "--scene", scene},
                                steps);
      ASSERT_TRUE(run.answeredAll()) << run.errors;
      std::string all;
      for (int n : solving) {
        std::istringstream in(run["where " + kButton + std::to_string(n)].substr(3));
        float x = 0, y = 0, w = 0, h = 0;
        ASSERT_TRUE(in >> x >> y >> w >> h);
        const std::string centre = std::to_string(x + w / 2) + "," + std::to_string(y + h / 2);
        centres[n].insert(centre);
        all += centre + ";";
      }
      if (seed == 3) seed3 = all;
    }
    const std::size_t places = std::string(scene) == "Scenes/HardScene" ? 4 : 3;
    for (int n : solving) EXPECT_EQ(centres[n].size(), places) << "r" << n << " is drawn on every place of its column";

    TempDir data;
    std::vector<Step> again = {"frames 1"};
    for (int n : solving) again.emplace_back("where " + kButton + std::to_string(n));
    ScriptRun run = runScript({"--data-dir", data.path().string(), "--seed", "3", "--scene", scene}, again);
    std::string all;
    for (int n : solving) {
      std::istringstream in(run["where " + kButton + std::to_string(n)].substr(3));
      float x = 0, y = 0, w = 0, h = 0;
      in >> x >> y >> w >> h;
      all += std::to_string(x + w / 2) + "," + std::to_string(y + h / 2) + ";";
    }
    EXPECT_EQ(all, seed3) << "the same seed deals the same places";
  }
}

TEST(BoardEndToEnd, TheMenuShowsEachTiersScoreAfterASolveAndARelaunch) {
  TempDir data;
  std::vector<Step> solve = {"frames 1"};
  for (Step& s : solveHardOne()) solve.push_back(std::move(s));
  solve.emplace_back("wait 1.6");
  solve.emplace_back("tap Canvas/ContinuePanel/Continue");
  solve.emplace_back("tap Canvas/MenuButton");
  solve.emplace_back("frames 1");
  solve.emplace_back("in the menu", "text Canvas/Hard/Score");
  solve.emplace_back("pref skore");
  solve.emplace_back("quit");
  ScriptRun first = runScript({"--data-dir", data.path().string(), "--seed", "4", "--scene", "Scenes/HardScene"},
                              solve);
  ASSERT_TRUE(first.answeredAll()) << first.errors;
  // Continue counts the solve, and Hard's second level counts its start.
  EXPECT_EQ(first["pref skore"], "ok 2");
  EXPECT_EQ(first["in the menu"], "ok \u2605 2");

  ScriptRun relaunch = runScript({"--data-dir", data.path().string(), "--seed", "4"},
                                 {"frames 3", "scene", "text Canvas/Easy/Score", "text Canvas/Medium/Score",
                                  "text Canvas/Hard/Score", "text Canvas/SoHard/Score"});
  ASSERT_TRUE(relaunch.answeredAll()) << relaunch.errors;
  expectAnswers(relaunch, {{"scene", "ok Scenes/Menu"},
                           {"text Canvas/Easy/Score", "ok \u2605 0"},
                           {"text Canvas/Medium/Score", "ok \u2605 0"},
                           {"text Canvas/Hard/Score", "ok \u2605 2"},
                           {"text Canvas/SoHard/Score", "ok \u2605 0"}});
}

}  // namespace
}  // namespace game::testing
