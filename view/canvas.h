#pragma once
// The game's canvas as every frontend sees it: it turns the scene (and the
// adverts over it) into a draw list, and it takes the player's pointer and
// keys in canvas coordinates and turns them into taps.
//
// A tap is a press and a release on the same control, topmost first; a
// press on a panel or advert in front of a control goes nowhere. The
// keyboard moves a focus ring over the controls a tap could reach, Enter
// taps the focused one, and Back uses the control that leads back (or
// closes a full-screen advert that may be closed). When the control that
// leads on appears (a panel offering the way on), the focus moves to it.
// The arrows move to the nearest control in their direction as drawn, those
// in line first (in the same row or column), and wrap round a line of like
// controls (a board's grid); Enter on a board's choice moves the focus on to
// the next choice to the right; Hint jumps to the hint control and Onward
// uses the way on.
//
// Taps land on a hit map of their own, made from the same layout as the
// picture; it is rebuilt after anything that may have changed the scene
// (see invalidate()), not on every pointer move.
#include <string>
#include <string_view>
#include <vector>

#include "house_ads/advert_overlay.h"
#include "view/accessible_frame.h"
#include "view/advert_painter.h"
#include "view/draw_list.h"
#include "view/hit_map.h"
#include "view/placement.h"
#include "view/scene_layout.h"
#include "view/scene_painter.h"

namespace game {

class Canvas {
 public:
  // What the canvas shows and where its taps go.
  class Stage {
   public:
    virtual ~Stage() = default;
    // The scene to show; null while there is none.
    virtual const Scene* scene() = 0;
    virtual AdvertView adverts() = 0;
    // Taps the control at `path`; true when the tap reached its handlers.
    virtual bool tap(std::string_view path) = 0;
    virtual void closeAdvert() = 0;
    virtual void clickAdvert() = 0;
    // The texts the adverts and the screen reader show; by default their English.
    virtual const Texts& texts();
  };

  // Escape and Back use the control bound to `backHandler`; the control
  // bound to `onwardHandler` takes the focus as it appears. Controls bound
  // to one of `hintHandlers` are what Hint jumps to, and those bound to one
  // of `pickHandlers` are a board's choices.
  Canvas(Stage& stage, std::string backHandler, std::string onwardHandler, std::vector<std::string> hintHandlers = {},
         std::vector<std::string> pickHandlers = {})
      : stage_(stage),
        backHandler_(std::move(backHandler)),
        onwardHandler_(std::move(onwardHandler)),
        hintHandlers_(std::move(hintHandlers)),
        pickHandlers_(std::move(pickHandlers)) {}

  // Controls bound to the handlers of one group trade places on screen (a
  // board's column of candidates): deal() draws their places for `scene`,
  // the one the stage shows, from `random`, the view's own stream.
  void setTradingGroups(Placement::Groups groups) { placement_ = Placement(std::move(groups)); }
  void deal(const Scene& scene, RandomSource& random) {
    placement_.deal(scene, random);
    invalidate();
  }

  // The scene or the adverts may have changed: the hit map is made again
  // before it is next used.
  void invalidate() { stale_ = true; }
  // The texts the stage shows, in the player's language.
  const Texts& texts() const { return stage_.texts(); }

  // Builds the list from the scene as it is now.
  const DrawList& draw();
  const DrawList& list() const { return list_; }
  // Where taps land now, topmost first.
  const HitMap& hits();

  void pointerMove(float x, float y);
  void pointerDown(float x, float y);
  // True when the release tapped a control.
  bool pointerUp(float x, float y);
  // The pointer is gone: nothing stays pressed or hovered.
  void pointerCancel();
  // A press and release at one point, as a touch or a test gives it.
  bool tapAt(float x, float y);

  enum class Key { Next, Previous, Left, Right, Up, Down, Activate, Back, Hint, Onward };
  // True when the key moved the focus or used a control.
  bool key(Key key);
  // The focused control's path, empty for none.
  std::string_view focused();
  bool focusShown() const { return showFocus_; }

  // Uses the control (or the advert's close) at `path` as a tap on it
  // would; false when nothing at `path` is within reach now.
  bool activate(std::string_view path);
  // Moves the focus ring to the control at `path`, as the keyboard would;
  // false when it is not within reach.
  bool focus(std::string_view path);

  // How the picture honours the player's display settings.
  struct Appearance {
    bool reducedMotion = false;
    bool highContrast = false;
  };
  void setAppearance(const Appearance& appearance) { appearance_ = appearance; }
  const Appearance& appearance() const { return appearance_; }

  // What the canvas shows now, as a screen reader needs it.
  void describe(AccessibleFrame& out);

 private:
  CanvasState state() const {
    return {.pressed = pressed_,
            .hovered = hovered_,
            .focused = focused_,
            .showFocus = showFocus_,
            .reducedMotion = appearance_.reducedMotion,
            .highContrast = appearance_.highContrast,
            .placement = &placement_};
  }
  void refreshIfStale();
  void map(const Scene& scene);
  bool use(const HitRegion& region);
  bool reachable(const HitRegion& region) const;
  const HitRegion* focusedRegion() const;
  const HitRegion* firstInReadingOrder() const;
  const HitRegion* nextInReadingOrder(const HitRegion& from, bool forward) const;
  const HitRegion* nearestToward(const HitRegion& from, Key direction, bool picksOnly = false) const;
  const HitRegion* reachableWithRole(HitRegion::Role role) const;

  Stage& stage_;
  std::string backHandler_;
  std::string onwardHandler_;
  std::vector<std::string> hintHandlers_;
  std::vector<std::string> pickHandlers_;
  ScenePainter painter_;
  SceneLayout layout_;
  DrawList list_;
  HitMap hits_;
  Placement placement_;
  bool stale_ = true;
  std::string pressed_, hovered_, focused_;
  std::string onward_;  // the onward control the last map could reach, to see it appear
  bool showFocus_ = false;
  Appearance appearance_;
};

}  // namespace game
