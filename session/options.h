#pragma once
// What one run of the game is started with: where its scenes and records
// are, the first scene, the random seed and the house network's say.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#ifndef TAPSUM_SCENES_DIR
#define TAPSUM_SCENES_DIR "scenes"
#endif

namespace game {

struct Options {
  std::optional<std::string> dataDir;  // unset: the player's data folder
  std::optional<std::uint64_t> seed;   // unset: from the system
  std::optional<std::string> scene;    // unset: the start scene
  std::string scenesDir = TAPSUM_SCENES_DIR;
  // The house ad network: "fill", "nofill" or "slow", and seconds of game
  // time until a request answers; unset, settings.json decides.
  std::optional<std::string> ads;
  std::optional<double> adLatency;
  // The language the locale or the browser asks for ("en", "tr"); a choice
  // the player made in the menu wins. Unset: English.
  std::optional<std::string> language;
  // A file of ad tags (the object settings.json holds as "adTags") that
  // replaces settings.json's for this run.
  std::optional<std::string> adTags;
  // The player's display settings: a played clip held still, and the
  // black, white and yellow look.
  bool reducedMotion = false;
  bool highContrast = false;
};

// The seed and the advert latency as a run is given them in text (the
// desktop's --seed and --ad-latency, the page's ?seed and ?adLatency):
// nullopt for a text that is not one. The kTakes texts say what is, for
// the message that names the flag.
inline constexpr std::string_view kSeedTakes = "a whole number from 0 to 18446744073709551615";
std::optional<std::uint64_t> parseSeed(std::string_view text);
inline constexpr std::string_view kAdLatencyTakes = "a number of seconds from 0 to 3600";
std::optional<double> parseAdLatency(std::string_view text);

}  // namespace game
