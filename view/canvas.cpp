/*
 * Turns pointer, keyboard and screen-reader input into taps on the scene or the adverts, and
 * paints and describes both. All of it rests on one hit map that is rebuilt lazily: methods that
 * read it call refreshIfStale first, and presses, releases and uses call invalidate. A rebuild
 * clears the regions, so focus, hover and press are remembered as paths, and a HitRegion pointer
 * must not be kept across a refresh. Taps, activate and the keys that operate a control all end in
 * use.
 */
#include "view/canvas.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene.h"
#include "platform/spoken_texts.h"
#include "text/text_catalogue.h"

namespace game {

namespace {

float centreX(const HitRegion& r) { return r.rect.x + r.rect.w / 2; }
float centreY(const HitRegion& r) { return r.rect.y + r.rect.h / 2; }

// Reading order: rows from the top (tops within a few points count as one
// row), then left to right.
bool readsBefore(const HitRegion& a, const HitRegion& b) {
  // Tops at 100 and 106 share a row, so the left one reads first; tops at 100 and 110 are two
  // rows.
  float dy = a.rect.y - b.rect.y;
  if (std::fabs(dy) > 8) return dy < 0;
  if (a.rect.x != b.rect.x) return a.rect.x < b.rect.x;
  return a.rect.y < b.rect.y;
}

// A Block region only stops taps; the other actions do something when tapped.
bool usable(const HitRegion& r) { return r.action != HitRegion::Action::Block; }

// A control's words as drawn: a leading mark that is no word ("‹ Menu",
// "♪ Mute") is decoration a screen reader would only spell out.
std::string spokenLabel(std::string_view text) {
  // "‹ Menu" becomes "Menu", while "Level 3" stays whole because its first word has letters. The
  // cast matters: isalnum is undefined for the negative values that UTF-8 bytes can have as plain
  // char.
  std::size_t space = text.find(' ');
  if (space != std::string_view::npos &&
      std::none_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(space),
                   [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; })) {
    text.remove_prefix(space + 1);
  }
  return std::string(text);
}

}  // namespace

// The catalogue is built on the first call and lives until the program ends, so the reference
// stays valid.
const Texts& Canvas::Stage::texts() {
  static const TextCatalogue english;
  return english;
}

void Canvas::refreshIfStale() {
  if (!stale_) return;
  stale_ = false;
  // The scene goes in before the adverts, so that adverts lie on top and can cover its controls.
  // With no scene the map stays empty, and adverts take no taps either.
  hits_.clear();
  const Scene* scene = stage_.scene();
  if (scene) {
    map(*scene);
    mapAdvertOverlay(stage_.adverts(), hits_);
  }
  // Focus on something that has gone (a closed panel, a new scene) is dropped.
  if (scene && !focused_.empty() && !focusedRegion()) focused_.clear();
  // The way on takes the focus once, as it comes within reach.
  const HitRegion* onward = reachableWithRole(HitRegion::Role::Onward);
  // onward_ holds the path that last took the focus this way. While it stays reachable the player
  // can move the focus elsewhere without losing it again at each rebuild; once out of reach it is
  // forgotten, and its return takes the focus anew.
  if (onward && onward->path != onward_) focused_.assign(onward->path);
  if (onward) {
    onward_.assign(onward->path);
  } else {
    onward_.clear();
  }
}

// Walks the laid-out scene and adds a region for each control and each filled object. Objects with
// neither get none, so a tap passes through them to whatever lies beneath.
void Canvas::map(const Scene& scene) {
  layout_.walk(scene, state(), [this](const SceneObject& object, const ObjectPlace& p) {
    if (!p.hasRect) return;
    const Look& look = object.def().look;
    if (p.control) {
      auto boundTo = [&object](std::string_view handler) {
        return std::any_of(object.taps().begin(), object.taps().end(),
                           [handler](const TapBinding& b) { return b.handler->name == handler; });
      };
      auto boundToAny = [&boundTo](const std::vector<std::string>& handlers) {
        return std::any_of(handlers.begin(), handlers.end(), boundTo);
      };
      // The first match decides: a control bound to both the back handler and a pick handler is
      // Back.
      HitRegion::Role role = boundTo(backHandler_)       ? HitRegion::Role::Back
                             : boundTo(onwardHandler_)   ? HitRegion::Role::Onward
                             : boundToAny(hintHandlers_) ? HitRegion::Role::Hint
                             : boundToAny(pickHandlers_) ? HitRegion::Role::Pick
                                                         : HitRegion::Role::Plain;
      hits_.add(HitRegion::Action::Control, p.rest, look.radius * p.restScale, object.path(), role);
    } else if (look.fill) {
      // A filled panel hides what is under it, so it has to stop taps there too.
      hits_.add(HitRegion::Action::Block, p.rest, look.radius * p.restScale, object.path());
    }
  });
}

const HitMap& Canvas::hits() {
  refreshIfStale();
  return hits_;
}

// The refresh comes first because it can drop the focus or hand it to the way on.
std::string_view Canvas::focused() {
  refreshIfStale();
  return focused_;
}

// Paints the scene, then the adverts, then the focus ring on top. The refresh must come before the
// ring is looked up, as the ring is placed from the hit map.
const DrawList& Canvas::draw() {
  refreshIfStale();
  list_.clear();
  if (const Scene* scene = stage_.scene()) {
    painter_.paint(*scene, state(), list_);
    paintAdvertOverlay(stage_.adverts(), stage_.texts(), list_);
    if (const HitRegion* focus = hits_.control(focused_); focus && showFocus_) {
      paintFocusRing(*focus, appearance_.highContrast, list_);
    }
  }
  return list_;
}

// A control counts as reachable when the topmost region at its centre is that very region, so a
// full-screen advert puts the whole scene out of reach. The comparison is by address: pass a
// region of hits_, never a copy.
bool Canvas::reachable(const HitRegion& region) const {
  return usable(region) && hits_.at(centreX(region), centreY(region)) == &region;
}

const HitRegion* Canvas::focusedRegion() const {
  const HitRegion* r = hits_.control(focused_);
  return r && reachable(*r) ? r : nullptr;
}

// Carries out a region's action and tells whether it did anything: a control answers with the
// stage's tap, the advert actions count as used, and Block gives false. The map is invalidated in
// each case, since a tap may change what shows.
bool Canvas::use(const HitRegion& region) {
  bool used = false;
  if (region.action == HitRegion::Action::Control) {
    used = stage_.tap(region.path);
  } else if (region.action == HitRegion::Action::CloseAdvert) {
    stage_.closeAdvert();
    used = true;
  } else if (region.action == HitRegion::Action::ClickAdvert) {
    stage_.clickAdvert();
    used = true;
  }
  invalidate();
  return used;
}

void Canvas::pointerMove(float x, float y) {
  refreshIfStale();
  const HitRegion* r = hits_.at(x, y);
  if (r && usable(*r)) {
    hovered_.assign(r->path);
  } else {
    hovered_.clear();
  }
}

void Canvas::pointerDown(float x, float y) {
  refreshIfStale();
  // A pointer hides the focus ring but still moves the focus to what it presses, so the keyboard
  // carries on from there. A press on nothing usable leaves the focus where it was.
  showFocus_ = false;
  const HitRegion* r = hits_.at(x, y);
  if (r && usable(*r)) {
    pressed_.assign(r->path);
    focused_.assign(r->path);
  } else {
    pressed_.clear();
  }
  // A pressed control sinks, and what it holds with it.
  invalidate();
}

bool Canvas::pointerUp(float x, float y) {
  // The press invalidated the map, so this may rebuild it; the pressed control is therefore
  // recognised by its path and not by its region.
  refreshIfStale();
  std::string_view held = pressed_;
  const HitRegion* r = hits_.at(x, y);
  bool tapped = false;
  // Only a release over the control that was pressed is a tap; sliding off it before letting go
  // cancels.
  if (!held.empty() && r && usable(*r) && r->path == held) {
    // `held` is a view of pressed_, so it must not be read after this.
    pressed_.clear();
    tapped = use(*r);
  }
  pressed_.clear();
  invalidate();
  return tapped;
}

void Canvas::pointerCancel() {
  // A touch lifted or the mouse left the page: nothing stays lit under it.
  pressed_.clear();
  hovered_.clear();
  invalidate();
}

bool Canvas::tapAt(float x, float y) {
  pointerDown(x, y);
  return pointerUp(x, y);
}

// Uses a control by path, as if tapped. An unknown or covered path gives false and leaves the
// focus alone. Unlike focus, it does not turn the ring on.
bool Canvas::activate(std::string_view path) {
  refreshIfStale();
  const HitRegion* r = hits_.control(path);
  if (!r || !reachable(*r)) return false;
  focused_.assign(r->path);
  return use(*r);
}

bool Canvas::focus(std::string_view path) {
  refreshIfStale();
  const HitRegion* r = hits_.control(path);
  if (!r || !reachable(*r)) return false;
  focused_.assign(r->path);
  showFocus_ = true;
  return true;
}

// Rebuilds the whole description, clearing each part first so that a reused frame keeps nothing
// old. With no scene it stops there, adverts included.
void Canvas::describe(AccessibleFrame& out) {
  refreshIfStale();
  out.scene = {};
  out.controls.clear();
  out.banners.clear();
  out.advert.clear();
  out.advertPhase = AccessibleFrame::AdvertPhase::None;
  out.focused.assign(focusedRegion() ? focused_ : std::string_view());
  out.focusShown = showFocus_;
  const Scene* scene = stage_.scene();
  if (!scene) return;
  // Components speak first, because the names they give controls are looked up below.
  for (const auto& c : scene->components()) {
    if (c->object().shownInTree()) c->describe(out.scene);
  }

  // Pointers are sorted and not the regions themselves, because the map's own order decides which
  // region is on top.
  std::vector<const HitRegion*> reach;
  for (const HitRegion& r : hits_.regions()) {
    if (reachable(r)) reach.push_back(&r);
  }
  std::sort(reach.begin(), reach.end(), [](const HitRegion* a, const HitRegion* b) { return readsBefore(*a, *b); });
  for (const HitRegion* r : reach) {
    AccessibleControl& c = out.controls.emplace_back();
    c.path = r->path;
    c.rect = r->rect;
    c.advert = r->action == HitRegion::Action::CloseAdvert;
    if (c.advert) {
      c.name = stage_.texts().get(spoken::kCloseAdvert);
      continue;
    }
    const SceneObject* object = scene->object(r->path);
    std::optional<Wait> wait = object ? object->waiting() : std::nullopt;
    c.waiting = wait.has_value();
    // The name the game gave wins, then the label of what the control waits for, then its own
    // text.
    if (const std::string* named = out.scene.nameOf(r->path)) {
      c.name = *named;
    } else if (wait) {
      c.name = spokenLabel(wait->label);
    } else if (object && object->textPart()) {
      c.name = spokenLabel(object->textPart()->text());
    }
  }
  // A control without a text of its own is named by the texts it holds.
  std::vector<AccessibleControl*> unnamed;
  for (AccessibleControl& c : out.controls) {
    if (c.name.empty() && !c.waiting) unnamed.push_back(&c);
  }
  for (const auto& o : scene->objects()) {
    if (unnamed.empty()) break;
    if (!o->textPart() || o->textPart()->text().empty() || !o->shownInTree()) continue;
    // A text belongs to its nearest control only, so one inside a nested control does not name the
    // outer one as well.
    const SceneObject* up = o->parent();
    while (up && !up->isControl()) up = up->parent();
    if (!up) continue;
    for (AccessibleControl* c : unnamed) {
      if (c->path != up->path()) continue;
      // Texts join in the scene's object order: "Gold" and then "50" read as "Gold 50".
      if (!c->name.empty()) c->name += ' ';
      c->name += spokenLabel(o->textPart()->text());
    }
  }

  const Texts& texts = stage_.texts();
  const AdvertView adverts = stage_.adverts();
  for (const BannerOverlay& b : adverts.banners) out.banners.emplace_back(bannerText(b, texts));
  if (const FullScreenOverlay* ad = adverts.fullScreen) {
    std::string_view kind = texts.get(ad->kind == FullScreenOverlay::Kind::RewardedVideo ? spoken::kRewardedVideo
                                                                                         : spoken::kAdvert);
    if (ad->closable) {
      out.advert = phrase(texts.get(spoken::kAdvertClosable), {kind});
      out.advertPhase = AccessibleFrame::AdvertPhase::Closable;
    } else {
      out.advert = phrase(texts.get(spoken::kAdvertClosesIn), {kind, std::to_string(std::max(0, ad->secondsLeft))});
      out.advertPhase = AccessibleFrame::AdvertPhase::CountingDown;
    }
  }
}

const HitRegion* Canvas::firstInReadingOrder() const {
  const HitRegion* best = nullptr;
  for (const HitRegion& r : hits_.regions()) {
    if (reachable(r) && (!best || readsBefore(r, *best))) best = &r;
  }
  return best;
}

// Finds the closest region after `from`, or before it when going back. If there is none it wraps
// to the far end, and it gives null when `from` is the only one reachable.
const HitRegion* Canvas::nextInReadingOrder(const HitRegion& from, bool forward) const {
  const HitRegion* best = nullptr;
  const HitRegion* wrap = nullptr;  // first (or last) of all, when nothing follows
  for (const HitRegion& r : hits_.regions()) {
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

// Picks the control an arrow key moves to: the best one ahead in line, else a wrap round the grid,
// else the best one ahead at any angle. With picksOnly the wrap is left out, so the focus does not
// jump back to an earlier choice.
const HitRegion* Canvas::nearestToward(const HitRegion& from, Key direction, bool picksOnly) const {
  const bool vertical = direction == Key::Up || direction == Key::Down;
  const float sign = direction == Key::Left || direction == Key::Up ? -1 : 1;
  // In line: its extent across the direction overlaps the focused control's.
  auto inLine = [&from, vertical](const HitRegion& r) {
    return vertical ? r.rect.x < from.rect.x + from.rect.w && from.rect.x < r.rect.x + r.rect.w
                    : r.rect.y < from.rect.y + from.rect.h && from.rect.y < r.rect.y + r.rect.h;
  };
  // Like the focused control: a cell of the same grid.
  auto alike = [&from](const HitRegion& r) {
    return std::fabs(r.rect.w - from.rect.w) < 1 && std::fabs(r.rect.h - from.rect.h) < 1;
  };
  const HitRegion* ahead = nullptr;     // nearest ahead, in line
  const HitRegion* anywhere = nullptr;  // nearest ahead, in line or not
  const HitRegion* wrap = nullptr;      // farthest behind, in line and alike
  float aheadScore = 0, anywhereScore = 0, wrapAlong = 0;
  for (const HitRegion& r : hits_.regions()) {
    if (&r == &from || !reachable(r) || (picksOnly && r.role != HitRegion::Role::Pick)) continue;
    float dx = centreX(r) - centreX(from), dy = centreY(r) - centreY(from);
    // The sign makes `along` positive in the direction pressed, whichever that is. A control 100
    // ahead and level scores 100; one 60 ahead but 30 aside scores 60 + 2 * 30 = 120 and loses.
    float along = sign * (vertical ? dy : dx), across = std::fabs(vertical ? dx : dy);
    // Straight ahead beats a little nearer but off to the side.
    float score = along + 2 * across;
    if (along >= 1) {
      if (inLine(r) && (!ahead || score < aheadScore)) ahead = &r, aheadScore = score;
      if (!anywhere || score < anywhereScore) anywhere = &r, anywhereScore = score;
    } else if (along <= -1 && inLine(r) && alike(r) && (!wrap || along < wrapAlong)) {
      wrap = &r, wrapAlong = along;
    }
  }
  if (ahead) return ahead;
  // The last of a row or column of like controls goes round to the first.
  if (wrap && !picksOnly) return wrap;
  return anywhere;
}

const HitRegion* Canvas::reachableWithRole(HitRegion::Role role) const {
  for (const HitRegion& r : hits_.regions()) {
    if (r.action == HitRegion::Action::Control && r.role == role && reachable(r)) return &r;
  }
  return nullptr;
}

bool Canvas::key(Key key) {
  refreshIfStale();
  const HitRegion* current = focusedRegion();
  if (key == Key::Activate) {
    showFocus_ = true;
    if (!current) return false;
    const bool pick = current->role == HitRegion::Role::Pick;
    // Copied, because the refresh after use may rebuild the map that `current` points into.
    const std::string used = current->path;
    if (!use(*current)) return false;
    // A choice made, the next one to the right takes the focus.
    refreshIfStale();
    const HitRegion* still = focusedRegion();
    // The focus moves on only if the used pick still has it; the refresh may have dropped it or
    // given it to the way on.
    if (pick && still && still->path == used) {
      if (const HitRegion* next = nearestToward(*still, Key::Right, true)) focused_.assign(next->path);
    }
    return true;
  }
  if (key == Key::Back) {
    // Closing an advert comes before leaving the scene. While a full-screen advert counts down,
    // neither is reachable and the key does nothing.
    if (const HitRegion* close = hits_.control(kAdvertClosePath); close && reachable(*close)) return use(*close);
    if (const HitRegion* back = reachableWithRole(HitRegion::Role::Back)) return use(*back);
    return false;
  }
  if (key == Key::Onward) {
    const HitRegion* onward = reachableWithRole(HitRegion::Role::Onward);
    return onward && use(*onward);
  }
  const HitRegion* target = nullptr;
  // Hint only moves the focus to the hint control; using it takes an Activate.
  if (key == Key::Hint) {
    target = reachableWithRole(HitRegion::Role::Hint);
  } else if (!current || !showFocus_) {
    // The first key press only shows where the focus is.
    target = current ? current : firstInReadingOrder();
  } else if (key == Key::Next || key == Key::Previous) {
    target = nextInReadingOrder(*current, key == Key::Next);
  } else {
    target = nearestToward(*current, key);
    // With nothing that way the focus stays, and the key still counts as handled.
    if (!target) target = current;
  }
  showFocus_ = true;
  if (!target) return false;
  focused_.assign(target->path);
  return true;
}

}  // namespace game
