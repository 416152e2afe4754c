#include "game/levels/level_table.h"

#include "platform/record_keys.h"
#include "game/shell/scene_paths.h"

namespace game {

namespace {

using namespace game::scenes;
namespace rec = game::records;

// operands: {A, B, C, D, E} as candidate numbers; 0 where the board has no slot.
constexpr LevelRow kLevels[] = {
    // Tutorial: small numbers, free hints, no score, no tier record.
    {"animasyonkod", kTutorial, &kBoard12, 0, 10, {3, 6, 8, 12, 0}, "", "", "", "", kEasy1, true},

    {"GameBir", kEasy1, &kBoard12, 1, 15, {1, 5, 7, 11, 0}, rec::kEasyScore.name, "GameBir", "skor", "EasyScene",
     kEasy2},
    {"GameManageriki", kEasy2, &kBoard12, 1, 15, {2, 4, 9, 10, 0}, rec::kEasyScore.name, "GameBir", "skor", "", kEasy3,
     false, true},
    {"GameManageruc", kEasy3, &kBoard12, 1, 15, {3, 6, 8, 12, 0}, rec::kEasyScore.name, "GameBir", "skor", "", kEasy1},

    {"mediumscene", kMedium1, &kBoard12, 1, 30, {1, 5, 7, 11, 0}, rec::kMediumScore.name, "mediumscene", "skor",
     "MediumScene", kMedium2},
    {"MediumScenebir", kMedium2, &kBoard12, 1, 30, {2, 4, 9, 10, 0}, rec::kMediumScore.name, "mediumscene", "skor", "",
     kMedium3},
    {"mediumsceneuc", kMedium3, &kBoard12, 1, 30, {3, 6, 8, 12, 0}, rec::kMediumScore.name, "mediumscene", "skor", "",
     kMedium1},

    {"hardsacenebir", kHard1, &kHardBoard, 1, 20, {1, 5, 7, 11, 0}, rec::kHardScore.name, "hardsacenebir", "skore",
     "HardScene", kHard2},
    {"hardsceneiki", kHard2, &kHardBoard, 1, 20, {2, 4, 9, 16, 0}, rec::kHardScore.name, "hardsacenebir", "skore", "",
     kHard3, false, false, true},
    {"hardsceneuc", kHard3, &kHardBoard, 1, 20, {3, 6, 15, 12, 0}, rec::kHardScore.name, "hardsacenebir", "skore", "",
     kHard4},
    {"hardscenedort", kHard4, &kHardBoard, 1, 20, {13, 6, 8, 12, 0}, rec::kHardScore.name, "hardsacenebir", "skore", "",
     kHard1},

    {"sohardsacenebir", kSoHard1, &kSoHardBoard, 1, 30, {1, 5, 7, 11, 19}, rec::kSoHardScore.name, "sohardsacenebir",
     "skor", "SoHardScene", kSoHard2},
    {"sohardsceneiki", kSoHard2, &kSoHardBoard, 1, 30, {2, 4, 9, 10, 20}, rec::kSoHardScore.name, "sohardsacenebir",
     "skor", "", kSoHard3},
    {"sohardscenedort", kSoHard3, &kSoHardBoard, 1, 30, {3, 6, 8, 12, 19}, rec::kSoHardScore.name, "sohardsacenebir",
     "skor", "", kSoHard1},
};

}  // namespace

std::span<const LevelRow> levelTable() { return kLevels; }

const LevelRow* findLevel(std::string_view id) {
  for (const LevelRow& row : kLevels) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

}  // namespace game
