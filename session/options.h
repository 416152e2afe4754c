#pragma once
// What one run of the game is started with: where its scenes and records
// are, the first scene, the random seed and the house network's say.
#include <cstdint>
#include <optional>
#include <string>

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

}  // namespace game
