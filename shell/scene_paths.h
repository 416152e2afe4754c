#pragma once
// Every scene the game loads, spelled byte for byte as the scene files are
// named. Note the blanks: "Scenes/MediumScene 1" has one, "Scenes/SoHardScene3"
// and the Easy paths have none.
#include <array>
#include <string_view>

namespace game::scenes {

inline constexpr std::string_view kSplash = "Scenes/Splash";  // opened at launch
inline constexpr std::string_view kMenu = "Scenes/Menu";
inline constexpr std::string_view kTutorial = "Scenes/animasyon";
inline constexpr std::string_view kEasy1 = "Scenes/EasyScene";
inline constexpr std::string_view kEasy2 = "Scenes/EasyScene1";
inline constexpr std::string_view kEasy3 = "Scenes/EasyScene2";
inline constexpr std::string_view kMedium1 = "Scenes/MediumScene";
inline constexpr std::string_view kMedium2 = "Scenes/MediumScene 1";
inline constexpr std::string_view kMedium3 = "Scenes/MediumScene 2";
inline constexpr std::string_view kHard1 = "Scenes/HardScene";
inline constexpr std::string_view kHard2 = "Scenes/HardScene 1";
inline constexpr std::string_view kHard3 = "Scenes/HardScene 2";
inline constexpr std::string_view kHard4 = "Scenes/HardScene 3";
inline constexpr std::string_view kSoHard1 = "Scenes/SoHardScene";
inline constexpr std::string_view kSoHard2 = "Scenes/SoHardScene 1";
inline constexpr std::string_view kSoHard3 = "Scenes/SoHardScene3";

inline constexpr std::string_view kStart = kSplash;

// The tiers' endless cycles, in order; each level's continue loads the next.
inline constexpr std::array<std::string_view, 3> kEasyCycle{kEasy1, kEasy2, kEasy3};
inline constexpr std::array<std::string_view, 3> kMediumCycle{kMedium1, kMedium2, kMedium3};
inline constexpr std::array<std::string_view, 4> kHardCycle{kHard1, kHard2, kHard3, kHard4};
inline constexpr std::array<std::string_view, 3> kSoHardCycle{kSoHard1, kSoHard2, kSoHard3};

}  // namespace game::scenes
