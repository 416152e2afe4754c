#pragma once
// Every text the code shows (the scenes name theirs with "textKey"), with its
// English. Each key also has a line in scenes/Text/en.json and tr.json; a
// test holds the catalogues to exactly these keys and the scenes' own.
// "{n}" in a text stands for a number the code puts in. What a screen reader
// says is in platform/spoken_texts.h.
#include <array>

#include "platform/texts.h"

namespace game::texts {

// The house adverts (view/advert_painter.cpp, house_ads/house_ads.cpp).
inline constexpr TextKey kAdBadge{"advert.badge", "AD"};
inline constexpr TextKey kAdBannerDefault{"advert.bannerDefault", "tapsum: more puzzles every day!"};
inline constexpr TextKey kAdBannerHard{"advert.bannerHard", "House ad \u2014 Hard tier: sixteen numbers to juggle"};
inline constexpr TextKey kAdBannerSoHard{"advert.bannerSoHard", "House ad \u2014 So-hard: five slots and a division"};
inline constexpr TextKey kAdBannerEasy{"advert.bannerEasy", "House ad \u2014 Keep your Easy streak going"};
inline constexpr TextKey kAdBannerMedium{"advert.bannerMedium", "House ad \u2014 Medium: numbers up to 29"};
inline constexpr TextKey kAdRewardedTitle{"advert.rewardedTitle", "Rewarded video"};
inline constexpr TextKey kAdInterstitialTitle{"advert.interstitialTitle", "Advert"};
inline constexpr TextKey kAdNetwork{"advert.network", "tapsum house ads"};
inline constexpr TextKey kAdRewardEarned{"advert.rewardEarned", "Reward earned!"};
inline constexpr TextKey kAdThanks{"advert.thanks", "Thanks for watching"};
inline constexpr TextKey kAdRewardIn{"advert.rewardIn", "Reward in {n} s"};
inline constexpr TextKey kAdCloseIn{"advert.closeIn", "You can close it in {n} s"};

// The levels (game/levels/level_controller.cpp).
inline constexpr TextKey kVideoHintLoading{"level.videoHintLoading", "Video hint: loading..."};
// The mark beside the target: a symbol and a word, so the state never rests
// on its colour alone.
inline constexpr TextKey kStateNotYet{"level.stateNotYet", "\u2717 not yet"};
inline constexpr TextKey kStateSolved{"level.stateSolved", "\u2713 solved"};

// The page's own notes (frontends/web/site/page.js asks for them by key
// through tapsum_text).
inline constexpr TextKey kPageThanks{"page.thanks", "Thanks for playing. Tap to play again."};
inline constexpr TextKey kPageUpdateReady{"page.updateReady", "A new version is ready. Reload"};
inline constexpr TextKey kPageTurnUpright{"page.turnUpright", "Turn your phone upright to play"};

inline constexpr std::array kAll{
    kAdBadge,        kAdBannerDefault, kAdBannerHard,        kAdBannerSoHard,   kAdBannerEasy,
    kAdBannerMedium, kAdRewardedTitle, kAdInterstitialTitle, kAdNetwork,        kAdRewardEarned,
    kAdThanks,       kAdRewardIn,      kAdCloseIn,           kVideoHintLoading, kStateNotYet,
    kStateSolved,    kPageThanks,      kPageUpdateReady,     kPageTurnUpright,
};

}  // namespace game::texts
