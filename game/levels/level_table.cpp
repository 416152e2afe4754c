/*
 * Holds the levels as constant data and finds one by its component name. Following next, the
 * tutorial leads into Easy, and the last level of each tier leads back to that tier's first. Rows
 * of one tier share scoreKey, holderType and scoreField, so the score carries on from level to
 * level; the row whose id equals its holderType is the tier's first, and the only one in the tier
 * with a tierRecord. The table has static lifetime, so the pointers and the span handed out stay
 * valid for the whole run.
 */
#include "game/levels/level_table.h"

#include "game/shell/scene_paths.h"
#include "platform/record_keys.h"

namespace game {

namespace {

using namespace game::scenes;
namespace rec = game::records;

// operands: {A, B, C, D, E} as candidate numbers; 0 where the board has no slot.
// One row a level reads best.
// clang-format off
constexpr LevelRow kLevels[] = {
    // Tutorial: small numbers, free hints, no score, no tier record.
    {.id = "animasyonkod", .scene = kTutorial, .board = &kBoard12, .low = 0, .high = 10, .operands = {3, 6, 8, 12, 0},
     .next = kEasy1, .freeHints = true},

    {.id = "GameBir", .scene = kEasy1, .board = &kBoard12, .low = 1, .high = 15, .operands = {1, 5, 7, 11, 0},
     .scoreKey = rec::kEasyScore.name, .holderType = "GameBir", .scoreField = "skor", .tierRecord = "EasyScene",
     .next = kEasy2},
    {.id = "GameManageriki", .scene = kEasy2, .board = &kBoard12, .low = 1, .high = 15, .operands = {2, 4, 9, 10, 0},
     .scoreKey = rec::kEasyScore.name, .holderType = "GameBir", .scoreField = "skor", .next = kEasy3,
     .hint2KeepsHint2Panel = true},
    {.id = "GameManageruc", .scene = kEasy3, .board = &kBoard12, .low = 1, .high = 15, .operands = {3, 6, 8, 12, 0},
     .scoreKey = rec::kEasyScore.name, .holderType = "GameBir", .scoreField = "skor", .next = kEasy1},

    {.id = "mediumscene", .scene = kMedium1, .board = &kBoard12, .low = 1, .high = 30, .operands = {1, 5, 7, 11, 0},
     .scoreKey = rec::kMediumScore.name, .holderType = "mediumscene", .scoreField = "skor", .tierRecord = "MediumScene",
     .next = kMedium2},
    {.id = "MediumScenebir", .scene = kMedium2, .board = &kBoard12, .low = 1, .high = 30,
     .operands = {2, 4, 9, 10, 0}, .scoreKey = rec::kMediumScore.name, .holderType = "mediumscene", .scoreField = "skor",
     .next = kMedium3},
    {.id = "mediumsceneuc", .scene = kMedium3, .board = &kBoard12, .low = 1, .high = 30, .operands = {3, 6, 8, 12, 0},
     .scoreKey = rec::kMediumScore.name, .holderType = "mediumscene", .scoreField = "skor", .next = kMedium1},

    {.id = "hardsacenebir", .scene = kHard1, .board = &kHardBoard, .low = 1, .high = 20, .operands = {1, 5, 7, 11, 0},
     .scoreKey = rec::kHardScore.name, .holderType = "hardsacenebir", .scoreField = "skore", .tierRecord = "HardScene",
     .next = kHard2},
    {.id = "hardsceneiki", .scene = kHard2, .board = &kHardBoard, .low = 1, .high = 20, .operands = {2, 4, 9, 16, 0},
     .scoreKey = rec::kHardScore.name, .holderType = "hardsacenebir", .scoreField = "skore", .next = kHard3,
     .scoreAtGeneration = true},
    {.id = "hardsceneuc", .scene = kHard3, .board = &kHardBoard, .low = 1, .high = 20, .operands = {3, 6, 15, 12, 0},
     .scoreKey = rec::kHardScore.name, .holderType = "hardsacenebir", .scoreField = "skore", .next = kHard4},
    {.id = "hardscenedort", .scene = kHard4, .board = &kHardBoard, .low = 1, .high = 20,
     .operands = {13, 6, 8, 12, 0}, .scoreKey = rec::kHardScore.name, .holderType = "hardsacenebir", .scoreField = "skore",
     .next = kHard1},

    {.id = "sohardsacenebir", .scene = kSoHard1, .board = &kSoHardBoard, .low = 1, .high = 30,
     .operands = {1, 5, 7, 11, 19}, .scoreKey = rec::kSoHardScore.name, .holderType = "sohardsacenebir",
     .scoreField = "skor", .tierRecord = "SoHardScene", .next = kSoHard2},
    {.id = "sohardsceneiki", .scene = kSoHard2, .board = &kSoHardBoard, .low = 1, .high = 30,
     .operands = {2, 4, 9, 10, 20}, .scoreKey = rec::kSoHardScore.name, .holderType = "sohardsacenebir",
     .scoreField = "skor", .next = kSoHard3},
    {.id = "sohardscenedort", .scene = kSoHard3, .board = &kSoHardBoard, .low = 1, .high = 30,
     .operands = {3, 6, 8, 12, 19}, .scoreKey = rec::kSoHardScore.name, .holderType = "sohardsacenebir",
     .scoreField = "skor", .next = kSoHard1},
};
// clang-format on

}  // namespace

// The span covers the rows in table order, the tutorial first, then Easy, Medium, Hard and SoHard.
// It copies nothing, so a row's address here is the one findLevel returns.
std::span<const LevelRow> levelTable() { return kLevels; }

// Scans the rows in order for an exact, case-sensitive match: "GameBir" passes over the tutorial's
// row and returns the second, while "gamebir" or an empty name returns null. Callers must test for
// null before reading the row, as InertScoreHolder::bind does.
const LevelRow* findLevel(std::string_view id) {
  for (const LevelRow& row : kLevels) {
    // The loop variable is a reference, so this address points into the table and not at a copy
    // that would die here. The ids are all distinct; a duplicate would leave its later row out of
    // reach.
    if (row.id == id) return &row;
  }
  return nullptr;
}

}  // namespace game
