#pragma once
// The game's canvas as every frontend sees it: each frame it turns the scene
// (and the adverts over it) into a draw list, and it takes the player's
// pointer and keys in canvas coordinates and turns them into taps.
//
// A tap is a press and a release on the same control, topmost first; a
// press on a panel or advert in front of a control goes nowhere. The
// keyboard moves a focus ring over the controls a tap could reach, Enter
// taps the focused one, and Back goes to the menu where a control calls
// `Menu` (or closes a full-screen advert that may be closed).
#include <string>
#include <string_view>

#include "house_ads/advert_overlay.h"
#include "view/advert_painter.h"
#include "view/draw_list.h"
#include "view/scene_painter.h"

namespace game {

class Runtime;

// The name of the handler that leads back to the menu.
inline constexpr std::string_view kMenuHandler = "Menu";

class Canvas {
 public:
  explicit Canvas(Runtime& runtime, AdvertSource* adverts = nullptr) : runtime_(runtime), adverts_(adverts) {}
  void setAdverts(AdvertSource* adverts) { adverts_ = adverts; }

  // Builds the list from the scene as it is now.
  const DrawList& draw();
  const DrawList& list() const { return list_; }

  void pointerMove(float x, float y);
  void pointerDown(float x, float y);
  // True when the release tapped a control.
  bool pointerUp(float x, float y);
  // The pointer is gone: nothing stays pressed or hovered.
  void pointerCancel();
  // A press and release at one point, as a touch or a test gives it.
  bool tapAt(float x, float y);

  enum class Key { Next, Previous, Left, Right, Up, Down, Activate, Back };
  // True when the key moved the focus or used a control.
  bool key(Key key);

  std::string_view focused() const { return focused_; }
  bool focusShown() const { return showFocus_; }

 private:
  CanvasState state() const { return {pressed_, hovered_, focused_, showFocus_}; }
  bool use(const HitRegion& region);
  bool reachable(const HitRegion& region) const;
  const HitRegion* focusedRegion() const;
  const HitRegion* firstInReadingOrder() const;
  const HitRegion* nextInReadingOrder(const HitRegion& from, bool forward) const;
  const HitRegion* nearestToward(const HitRegion& from, Key direction) const;
  const HitRegion* menuControl() const;

  Runtime& runtime_;
  AdvertSource* adverts_;
  ScenePainter painter_;
  DrawList list_;
  std::string pressed_, hovered_, focused_;
  bool showFocus_ = false;
};

}  // namespace game
