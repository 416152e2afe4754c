#pragma once
// Every text the game says to a player who cannot see the canvas, with its
// English; each key has a line in scenes/Text/en.json and tr.json like the
// shown texts of platform/text_keys.h. "{}" marks where phrase() puts each
// value, in order, so every language keeps the values in the same order.
#include <array>
#include <string_view>

#include "platform/texts.h"

namespace game::spoken {

// Punctuation, the same in every language: a state line (its label, then
// its value) and the join between two slots in an announcement.
inline constexpr std::string_view kLabelled = "{}: {}";
inline constexpr std::string_view kSlotsJoin = ", ";
// The game's name, the splash's heading.
inline constexpr std::string_view kSplashHeading = "Tapsum";

// The levels.
inline constexpr TextKey kCandidate{"spoken.candidate", "{}, to slot {}"};
inline constexpr TextKey kSlot{"spoken.slot", "Slot {}"};
inline constexpr TextKey kEmptySlot{"spoken.emptySlot", "empty"};
inline constexpr TextKey kTarget{"spoken.target", "Target"};
inline constexpr TextKey kSum{"spoken.sum", "Sum"};
inline constexpr TextKey kScore{"spoken.score", "Score"};
inline constexpr TextKey kSlotIs{"spoken.slotIs", "{} is {}"};
inline constexpr TextKey kPicked{"spoken.picked", "{}; the sum is {}, the target is {}"};
inline constexpr TextKey kSolved{"spoken.solved", "Solved. Continue."};
inline constexpr TextKey kTutorialHeading{"spoken.tutorialHeading", "Tutorial"};
inline constexpr TextKey kLevelHeading{"spoken.levelHeading", "{}, level {}"};
inline constexpr TextKey kTierEasy{"spoken.tierEasy", "Easy"};
inline constexpr TextKey kTierMedium{"spoken.tierMedium", "Medium"};
inline constexpr TextKey kTierHard{"spoken.tierHard", "Hard"};
inline constexpr TextKey kTierSoHard{"spoken.tierSoHard", "So hard"};

// The shell.
inline constexpr TextKey kMenuHeading{"spoken.menuHeading", "Menu"};

// The adverts, as the view shows them.
inline constexpr TextKey kAdvert{"spoken.advert", "Advert"};
inline constexpr TextKey kRewardedVideo{"spoken.rewardedVideo", "Rewarded video"};
inline constexpr TextKey kAdvertClosesIn{"spoken.advertClosesIn", "{}, closes in {} s"};
inline constexpr TextKey kAdvertClosable{"spoken.advertClosable", "{}, can be closed now"};
inline constexpr TextKey kCloseAdvert{"spoken.closeAdvert", "Close advert"};

inline constexpr std::array kAll{
    kCandidate,      kSlot,           kEmptySlot,   kTarget,          kSum,          kScore,
    kSlotIs,         kPicked,         kSolved,      kTutorialHeading, kLevelHeading, kTierEasy,
    kTierMedium,     kTierHard,       kTierSoHard,  kMenuHeading,     kAdvert,       kRewardedVideo,
    kAdvertClosesIn, kAdvertClosable, kCloseAdvert,
};

}  // namespace game::spoken
