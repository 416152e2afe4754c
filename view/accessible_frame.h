#pragma once
// The canvas as a screen reader needs it: every control a tap could reach
// now, in reading order, with a name that says what it does; the scene's
// heading, state and last announcement as the game describes them; and the
// adverts. Made from the same hit map as the taps, so it lists exactly what
// a touch could use.
#include <string>
#include <vector>

#include "platform/description.h"
#include "platform/geometry.h"

namespace game {

struct AccessibleControl {
  std::string path;  // as Canvas::activate and Canvas::focus take it
  std::string name;
  Rect rect;             // where it is drawn, in canvas coordinates
  bool waiting = false;  // shows what it waits for and takes no tap yet
  bool advert = false;   // the advert's own control, not the scene's
};

struct AccessibleFrame {
  enum class AdvertPhase : unsigned char { None, CountingDown, Closable };

  Description scene;  // the game's heading, texts and announcement
  std::vector<AccessibleControl> controls;
  std::vector<std::string> banners;  // each shown banner's text
  std::string advert;                // the full-screen advert and its countdown
  AdvertPhase advertPhase = AdvertPhase::None;
  std::string focused;  // the focused control's path, empty for none
  bool focusShown = false;
};

}  // namespace game
