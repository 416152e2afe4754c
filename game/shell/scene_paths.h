#pragma once
// Every scene the game loads, spelled byte for byte as the scene files are
// named. Note the blanks: "Scenes/MediumScene 1" has one, "Scenes/SoHardScene3"
// and the Easy paths have none.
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

}  // namespace game::scenes
