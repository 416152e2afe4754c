#pragma once
// One row per level: everything that makes the fourteen levels differ. The one
// level controller reads its row and its board; nothing else is per level.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "game/levels/board.h"

namespace game {

struct LevelRow {
  std::string_view id;     // registered component name, e.g. "GameBir"
  std::string_view scene;  // the scene it runs in
  const Board* board;
  std::int32_t low, high;  // random bounds: candidates drawn from [low, high)
  // The candidate (rN) standing in each slot's place in the target
  // expression; the target is the slot expression over these, and the hints
  // write exactly these values (hint 1: A and B; hint 2: C, D and E).
  std::array<int, kMaxSlots> operands;
  std::string_view scoreKey = {};     // empty: the level keeps no score
  std::string_view holderType = {};   // the tier's first level, the score holder type
  std::string_view scoreField = {};   // the holder's score field, "skor" or "skore"
  std::string_view tierRecord = {};   // written to "hangisahne" every frame; empty for the other levels
  std::string_view next;              // scene the continue button loads
  bool freeHints = false;             // the tutorial: hints need no video
  bool hint2KeepsHint2Panel = false;  // a successful hint 2 shows panel 2, hides panel 1
  bool scoreAtGeneration = false;     // number generation first adds 1 to the score and stores it

  bool isFirstLevel() const { return id == holderType; }
  bool keepsScore() const { return !scoreKey.empty(); }
};

std::span<const LevelRow> levelTable();
const LevelRow* findLevel(std::string_view id);

}  // namespace game
