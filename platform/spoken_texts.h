#pragma once
// Every text the game says to a player who cannot see the canvas, in one
// place so they move into the language catalogue together. "{}" marks
// where phrase() puts each value, in order.
#include <string_view>

namespace game::spoken {

// A state line: its label, then its value.
inline constexpr std::string_view kLabelled = "{}: {}";

// The levels.
inline constexpr std::string_view kCandidate = "{}, to slot {}";
inline constexpr std::string_view kSlot = "Slot {}";
inline constexpr std::string_view kEmptySlot = "empty";
inline constexpr std::string_view kTarget = "Target";
inline constexpr std::string_view kSum = "Sum";
inline constexpr std::string_view kScore = "Score";
inline constexpr std::string_view kSlotIs = "{} is {}";
inline constexpr std::string_view kSlotsJoin = ", ";
inline constexpr std::string_view kPicked = "{}; the sum is {}, the target is {}";
inline constexpr std::string_view kSolved = "Solved. Continue.";
inline constexpr std::string_view kTutorialHeading = "Tutorial";
inline constexpr std::string_view kLevelHeading = "{}, level {}";
inline constexpr std::string_view kTierEasy = "Easy";
inline constexpr std::string_view kTierMedium = "Medium";
inline constexpr std::string_view kTierHard = "Hard";
inline constexpr std::string_view kTierSoHard = "So hard";

// The shell.
inline constexpr std::string_view kMenuHeading = "Menu";
inline constexpr std::string_view kSplashHeading = "Tapsum";

// The adverts, as the view shows them.
inline constexpr std::string_view kAdvert = "Advert";
inline constexpr std::string_view kRewardedVideo = "Rewarded video";
inline constexpr std::string_view kAdvertClosesIn = "{}, closes in {} s";
inline constexpr std::string_view kAdvertClosable = "{}, can be closed now";
inline constexpr std::string_view kCloseAdvert = "Close advert";

}  // namespace game::spoken
