#include "view/canvas.h"

#include <cmath>

#include "engine/runtime.h"

namespace game {

namespace {

float centreX(const HitRegion& r) { return r.rect.x + r.rect.w / 2; }
float centreY(const HitRegion& r) { return r.rect.y + r.rect.h / 2; }

// Reading order: rows from the top (tops within a few points count as one
// row), then left to right.
bool readsBefore(const HitRegion& a, const HitRegion& b) {
  float dy = a.rect.y - b.rect.y;
  if (std::fabs(dy) > 8) return dy < 0;
  if (a.rect.x != b.rect.x) return a.rect.x < b.rect.x;
  return a.rect.y < b.rect.y;
}

bool usable(const HitRegion& r) { return r.action != HitRegion::Action::Block; }

}  // namespace

const DrawList& Canvas::draw() {
  list_.clear();
  if (runtime_.hasScene() && !runtime_.fatalError()) {
    CanvasState s = state();
    painter_.paint(runtime_.scene(), s, list_);
    if (adverts_) paintAdvertOverlay(adverts_->adverts(), list_);
    list_.finish();
    // Focus on something that has gone (a closed panel, a new scene) is dropped.
    if (!focused_.empty() && !focusedRegion()) focused_.clear();
    s = state();
    paintFocusRing(s, list_);
  } else {
    list_.finish();
  }
  return list_;
}

bool Canvas::reachable(const HitRegion& region) const {
  return usable(region) && list_.regionAt(centreX(region), centreY(region)) == &region;
}

const HitRegion* Canvas::focusedRegion() const {
  const HitRegion* r = list_.controlRegion(focused_);
  return r && reachable(*r) ? r : nullptr;
}

bool Canvas::use(const HitRegion& region) {
  bool used = false;
  if (region.action == HitRegion::Action::Control && region.control) {
    used = runtime_.tap(*region.control) == Runtime::TapResult::Ok;
  } else if (region.action == HitRegion::Action::CloseAdvert && adverts_) {
    adverts_->closeFullScreen();
    used = true;
  }
  // The tap may have replaced the scene: never keep pointers into the old one.
  draw();
  return used;
}

void Canvas::pointerMove(float x, float y) {
  draw();
  const HitRegion* r = list_.regionAt(x, y);
  if (r && usable(*r)) {
    hovered_.assign(r->path);
  } else {
    hovered_.clear();
  }
}

void Canvas::pointerDown(float x, float y) {
  draw();
  showFocus_ = false;
  const HitRegion* r = list_.regionAt(x, y);
  if (r && usable(*r)) {
    pressed_.assign(r->path);
    focused_.assign(r->path);
  } else {
    pressed_.clear();
  }
}

bool Canvas::pointerUp(float x, float y) {
  draw();
  std::string_view held = pressed_;
  const HitRegion* r = list_.regionAt(x, y);
  bool tapped = false;
  if (!held.empty() && r && usable(*r) && r->path == held) {
    pressed_.clear();
    tapped = use(*r);
  }
  pressed_.clear();
  return tapped;
}

void Canvas::pointerCancel() {
  // A touch lifted or the mouse left the page: nothing stays lit under it.
  pressed_.clear();
  hovered_.clear();
}

bool Canvas::tapAt(float x, float y) {
  pointerDown(x, y);
  return pointerUp(x, y);
}

const HitRegion* Canvas::firstInReadingOrder() const {
  const HitRegion* best = nullptr;
  for (const HitRegion& r : list_.regions()) {
    if (reachable(r) && (!best || readsBefore(r, *best))) best = &r;
  }
  return best;
}

const HitRegion* Canvas::nextInReadingOrder(const HitRegion& from, bool forward) const {
  const HitRegion* best = nullptr;
  const HitRegion* wrap = nullptr;  // first (or last) of all, when nothing follows
  for (const HitRegion& r : list_.regions()) {
    if (&r == &from || !reachable(r)) continue;
    bool after = forward ? readsBefore(from, r) : readsBefore(r, from);
    auto closer = [forward](const HitRegion& a, const HitRegion& b) {
      return forward ? readsBefore(a, b) : readsBefore(b, a);
    };
    if (after && (!best || closer(r, *best))) best = &r;
    if (!wrap || closer(r, *wrap)) wrap = &r;
  }
  return best ? best : wrap;
}

const HitRegion* Canvas::nearestToward(const HitRegion& from, Key direction) const {
  const HitRegion* best = nullptr;
  float bestScore = 0;
  for (const HitRegion& r : list_.regions()) {
    if (&r == &from || !reachable(r)) continue;
    float dx = centreX(r) - centreX(from), dy = centreY(r) - centreY(from);
    float along = 0, across = 0;
    switch (direction) {
      case Key::Right: along = dx, across = dy; break;
      case Key::Left: along = -dx, across = dy; break;
      case Key::Down: along = dy, across = dx; break;
      default: along = -dy, across = dx; break;
    }
    if (along < 1) continue;
    // Straight ahead beats a little nearer but off to the side.
    float score = along + 2 * std::fabs(across);
    if (!best || score < bestScore) best = &r, bestScore = score;
  }
  return best;
}

const HitRegion* Canvas::menuControl() const {
  for (const HitRegion& r : list_.regions()) {
    if (r.action != HitRegion::Action::Control || !r.control || !reachable(r)) continue;
    for (const TapBinding& b : r.control->taps()) {
      if (b.handler->name == kMenuHandler) return &r;
    }
  }
  return nullptr;
}

bool Canvas::key(Key key) {
  draw();
  const HitRegion* current = focusedRegion();
  if (key == Key::Activate) {
    showFocus_ = true;
    return current && use(*current);
  }
  if (key == Key::Back) {
    if (const HitRegion* close = list_.controlRegion(kAdvertClosePath); close && reachable(*close)) return use(*close);
    if (const HitRegion* menu = menuControl()) return use(*menu);
    return false;
  }
  const HitRegion* target = nullptr;
  if (!current || !showFocus_) {
    // The first key press only shows where the focus is.
    target = current ? current : firstInReadingOrder();
  } else if (key == Key::Next || key == Key::Previous) {
    target = nextInReadingOrder(*current, key == Key::Next);
  } else {
    target = nearestToward(*current, key);
    if (!target) target = current;
  }
  showFocus_ = true;
  if (!target) return false;
  focused_.assign(target->path);
  draw();
  return true;
}

}  // namespace game
