/*
 * Runs one level from a table row and its board. bind resolves the scene's objects, then start
 * loads the score, looks up the board's texts and draws the numbers. Picks and hints only write
 * slot texts; update recalculates the result from those texts and compares it with the target, so
 * it is the one place that notices a solved board. It then queues contbut, which shows the
 * continue panel, and cntbutton counts the level and loads the next scene.
 */
#include "game/levels/level_controller.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/levels/continue_control.h"
#include "platform/audio.h"
#include "platform/component_registry.h"
#include "platform/description.h"
#include "platform/engine.h"
#include "platform/numbers.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/record_keys.h"
#include "platform/scene_binder.h"
#include "platform/spoken_texts.h"
#include "platform/text_keys.h"
#include "platform/warnings.h"

namespace game {

namespace {

// Stands in for a board element that was hidden before the start sequence
// looked it up, so a broken scene never makes the level dereference null.
// Each missing element gets its own, so two hidden slots never share a text.
class DetachedText final : public TextElement {
 public:
  std::string_view text() const override { return text_; }
  void setText(std::string_view text) override { text_.assign(text); }

 private:
  // An own copy, so the view passed to setText need not outlive the call.
  std::string text_;
};

// update queues this handler by name, so the delayed call and the table entry must use the same
// string.
constexpr std::string_view kContinueCall = "contbut";
constexpr std::string_view kVideoObject = "VideoReklam";
constexpr std::string_view kVideoComponent = "Videoreklam";
constexpr std::string_view kHint1Call = "ipucu1";
constexpr std::string_view kHint2Call = "ipucu3";
constexpr std::string_view kVideoLoadingReason = "the hint's video is still loading";
// The mark beside the target, which says whether the slots make it.
constexpr std::string_view kStatePath = "Canvas/Wrong/State";

// One handler table per board: its pick handlers, then the hints and the
// continue operations.
std::vector<HandlerEntry> tableFor(const Board& board) {
  std::vector<HandlerEntry> table;
  for (std::size_t i = 0; i < board.picks.size(); ++i) {
    // The position in picks travels with the entry and comes back as the argument of pick:
    // butontiklandi4 is entry 3, which leads to element 4 and slot B.
    table.push_back(publish<&LevelController::pick>(board.picks[i].name, static_cast<int>(i)));
  }
  table.push_back(publish<&LevelController::ipucu1>(kHint1Call));
  table.push_back(publish<&LevelController::ipucu3>(kHint2Call));
  table.push_back(publish<&LevelController::contbut>(kContinueCall));
  table.push_back(publish<&LevelController::cntbutton>(kContinueHandler));
  return table;
}

// Each tier's spoken name, by its score holder type.
struct TierName {
  std::string_view holderType;
  TextKey name;
};
constexpr TierName kTierNames[] = {{.holderType = "GameBir", .name = spoken::kTierEasy},
                                   {.holderType = "mediumscene", .name = spoken::kTierMedium},
                                   {.holderType = "hardsacenebir", .name = spoken::kTierHard},
                                   {.holderType = "sohardsacenebir", .name = spoken::kTierSoHard}};

// "Easy, level 2": the tier, and where the row stands among the tier's rows.
std::string headingFor(const LevelRow& row, const Texts& words) {
  if (!row.keepsScore()) return std::string(words.get(spoken::kTutorialHeading));
  int number = 0;
  // Counts rows of the same tier up to and including this one, so the third row of a tier gives 3
  // whatever lies between. The row is recognised by address, so it must be the table's own and not
  // a copy.
  for (const LevelRow& r : levelTable()) {
    if (r.holderType == row.holderType) ++number;
    if (&r == &row) break;
  }
  // A holder type without an entry in kTierNames is spoken as it stands.
  std::string_view tier = row.holderType;
  for (const TierName& t : kTierNames) {
    if (t.holderType == row.holderType) tier = words.get(t.name);
  }
  return phrase(words.get(spoken::kLevelHeading), {tier, std::to_string(number)});
}

// Slot 0 gives "A" and slot 4 gives "E".
std::string slotLetter(int slot) { return std::string(1, static_cast<char>('A' + slot)); }

}  // namespace

// The base is built before row_, so its arguments come from the parameter. Only a tier's first
// level passes on its holder type; the others pass an empty one, as they use another component's
// score.
LevelController::LevelController(const ComponentContext& context, const LevelRow& row)
    : ScoreHolder(context, row.isFirstLevel() ? row.holderType : std::string_view{}, row.scoreField),
      row_(row),
      board_(*row.board) {}

HandlerTable LevelController::handlers() const {
  static const std::vector<HandlerEntry> board12 = tableFor(kBoard12), hard = tableFor(kHardBoard),
                                         soHard = tableFor(kSoHardBoard);
  // Boards are told apart by address, so a row must point at one of the global boards; a copy
  // would get the 12-candidate table.
  if (&board_ == &kHardBoard) return hard;
  if (&board_ == &kSoHardBoard) return soHard;
  return board12;
}

// Holds back only the two hints, and only while the video is loading. If it is neither loading nor
// loaded the tap goes through, and the hint itself deals with the missing video.
std::optional<Wait> LevelController::waiting(const HandlerEntry& handler) const {
  if (row_.freeHints || (handler.name != kHint1Call && handler.name != kHint2Call)) return std::nullopt;
  // A hint tapped before its video has answered would be lost for the level.
  const RewardedVideo* video = yonet ? yonet->rewardBasedVideo : nullptr;
  if (video && video->isLoading()) {
    return Wait{.label = texts().get(texts::kVideoHintLoading), .reason = kVideoLoadingReason};
  }
  return std::nullopt;
}

void LevelController::bind(SceneBinder& binder) {
  if (row_.keepsScore()) {
    skortxt = &binder.text("skortxt");
    // The first level of a tier holds the score itself; later ones must find a holder on the
    // object given as skordeger.
    if (row_.isFirstLevel()) {
      ScoreHolder::bind(binder);
      holder_ = this;
    } else {
      GameObject* target = binder.object("skordeger");
      // The first component that fits wins: either a holder of this tier, or an inert one not yet
      // bound, which is told the type it is expected to have.
      for (Component* c : target->components()) {
        auto* h = dynamic_cast<ScoreHolder*>(c);
        if (h && h->holderType() == row_.holderType) {
          skordeger = h;
          break;
        }
        if (auto* later = dynamic_cast<InertScoreHolder*>(c); later && !later->bound()) {
          later->expectType(row_.holderType, std::string(object().path()));
          skordeger = later;
          break;
        }
      }
      if (!skordeger) {
        binder.fail("field skordeger: object \"" + std::string(target->path()) + "\" holds no " +
                    std::string(row_.holderType) + " score holder");
      }
      holder_ = skordeger;
    }
  }
  // The start sequence always looks the rewarded video up again; a value the
  // scene gives is accepted and replaced. A rewarded level without it could
  // never give a hint, so such a scene is refused here.
  if (!row_.freeHints) {
    binder.object("yonet", false);
    binder.expectNamedComponent(kVideoObject, kVideoComponent);
  }
  ipucu1panel = binder.object("ipucu1panel");
  ipucu2panel = binder.object("ipucu2panel");
  dogruanim = &binder.animator("dogruanim");
  yanlis = &binder.image("yanlis");
  continuepanel = binder.object("continuepanel");

  // These lines state what the scene must supply, for example that the button of element 18 calls
  // butontiklandi18. contbut is left out because update reaches it through invokeLater and not
  // through a control.
  for (int k = 1; k <= board_.elements; ++k) binder.expectShownText(elementPath(k));
  for (const PickHandler& p : board_.picks) binder.expectBinding(buttonPath(p.element), p.name);
  binder.expectBinding({}, kHint1Call);
  binder.expectBinding({}, kHint2Call);
  binder.expectBinding({}, kContinueHandler);
}

void LevelController::start() {
  // The holder's present score is passed as the default for a key with no stored value.
  if (holder_) holder_->score = engine().prefs().getInt(row_.scoreKey, holder_->score);
  if (!row_.freeHints) {
    GameObject* video = engine().findByName(kVideoObject);
    yonet = video ? video->get<RewardedVideoComponent>() : nullptr;
  }
  // Holds the animation still until update sees a match and sets the speed to 1.
  dogruanim->setSpeed(0);
  for (int k = 1; k <= board_.elements; ++k) {
    GameObject* found = engine().find(elementPath(k));
    TextElement* text = found ? found->text() : nullptr;
    if (!text) {
      engine().warnings().warn("warning: " + std::string(row_.id) + ": no shown text at \"" +
                               std::string(elementPath(k)) + "\"");
      text = standIns_.emplace_back(std::make_unique<DetachedText>()).get();
    }
    buton_[static_cast<std::size_t>(k)] = text;
  }
  // Stops at the board's own slot count, so a four-slot board leaves slot E's button unset. A
  // button that is not found stays null, which pick checks.
  for (int s = 0; s < board_.slots; ++s) {
    auto i = static_cast<std::size_t>(s);
    slotButton_[i] = engine().find(buttonPath(board_.slotElement[i]));
  }
  GameObject* state = engine().find(kStatePath);
  stateText_ = state ? state->text() : nullptr;
  // Comes last because drawing writes through buton_, which the loop above has to fill first.
  rastgelesayi();
}

void LevelController::rastgelesayi() {
  // Some rows count the level as soon as its numbers are drawn, and save at once so the count
  // survives leaving early.
  if (row_.scoreAtGeneration && holder_) {
    holder_->score = wrapAdd(holder_->score, 1);
    engine().prefs().setInt(row_.scoreKey, holder_->score);
  }
  RandomSource& random = engine().random();
  for (int n = 1; n <= board_.candidates; ++n) {
    auto i = static_cast<std::size_t>(n);
    r_[i] = random.range(row_.low, row_.high);
    // The board decides where rN appears: on the Hard board r13 goes to element 18.
    element(board_.candidateElement[i]).setInt(r_[i]);
  }
  // Needs the complete draw, since target reads the operands from r_.
  element(board_.targetElement).setInt(target());
}

// Puts the drawn numbers named by the row's operands into the expression. On kBoard12, operands 2,
// 4, 7 and 11 with r2=3, r4=5, r7=4 and r11=6 give 3*5+6-4=17. It reads r_ and not the screen, so
// picks cannot move the target.
std::int32_t LevelController::target() const {
  std::array<std::int32_t, kMaxSlots> operands{};
  for (int s = 0; s < board_.slots; ++s) {
    operands[static_cast<std::size_t>(s)] = r_[static_cast<std::size_t>(row_.operands[static_cast<std::size_t>(s)])];
  }
  return evaluate(board_.expression, operands);
}

std::int32_t LevelController::shownResult() const {
  std::array<std::int32_t, kMaxSlots> slots{};
  for (int s = 0; s < board_.slots; ++s) {
    auto i = static_cast<std::size_t>(s);
    // A slot whose text is not a number counts as 0, so with A=3 and B=5 alone kBoard12 shows 15.
    slots[i] = parseInt(element(board_.slotElement[i]).text()).value_or(0);
  }
  return evaluate(board_.expression, slots);
}

void LevelController::update() {
  if (!row_.tierRecord.empty()) engine().prefs().setText(records::kTierRecord.name, row_.tierRecord);
  // skortxt needs no check of its own, as bind sets it for the same rows that get a holder.
  if (holder_) skortxt->setInt(holder_->score);
  const std::int32_t result = shownResult();
  element(board_.resultElement).setInt(result);
  // Compares results and not slots, so a different choice that makes the same number also solves
  // the level.
  const bool matched = result == target();
  // Plays on the change from unmatched to matched, so a board that stays solved does not repeat
  // the sound.
  if (matched && matched_ == false) engine().audio().play(clips::kMatch);
  if (stateText_ && matched_ != matched)
    stateText_->setText(texts().get(matched ? texts::kStateSolved : texts::kStateNotYet));
  // Must follow both checks above, which compare the new state with the previous one.
  matched_ = matched;
  if (matched) {
    dogruanim->setSpeed(1);
    yanlis->setFill(0);
    // Reached on every matched update, so contbut has to cope with being called again.
    engine().invokeLater(*this, kContinueCall, 1.5);
  }
}

// For index 12 on the Hard board the entry is butontiklandi18, which copies the text of element 18
// into slot A, element 13.
void LevelController::pick(int index) {
  const PickHandler& pick = board_.picks[static_cast<std::size_t>(index)];
  // The button's text, not the drawn value: what the player sees is copied.
  const auto slot = static_cast<std::size_t>(pick.slot);
  element(board_.slotElement[slot]).setText(element(pick.element).text());
  engine().audio().play(clips::kPick);
  if (slotButton_[slot]) engine().flash(*slotButton_[slot], kPickFlashSeconds);
  // Follows the copy because the announcement reads the slot back from the screen.
  announceSlots(pick.slot, pick.slot);
}

// Callers may name slots the board lacks: the second hint asks for C to E, and a four-slot board
// announces C and D. The sum is worked out afresh, as the result element still shows the old one
// until the next update.
void LevelController::announceSlots(int firstSlot, int lastSlot) {
  std::string slots;
  for (int s = firstSlot; s <= lastSlot && s < board_.slots; ++s) {
    if (!slots.empty()) slots += spoken::kSlotsJoin;
    slots += phrase(texts().get(spoken::kSlotIs),
                    {slotLetter(s), element(board_.slotElement[static_cast<std::size_t>(s)]).text()});
  }
  said_ = phrase(texts().get(spoken::kPicked), {slots, std::to_string(shownResult()), std::to_string(target())});
  // Rises even when the sentence is the same as before, so a repeat can be told from no news.
  ++saidCount_;
}

void LevelController::describe(Description& out) const {
  const Texts& words = texts();
  out.heading = headingFor(row_, words);
  if (!buton_[1]) return;  // not started: the board is not looked up yet
  for (const PickHandler& p : board_.picks) {
    out.name(buttonPath(p.element),
             phrase(words.get(spoken::kCandidate), {element(p.element).text(), slotLetter(p.slot)}));
  }
  out.text(words.get(spoken::kTarget), std::string(element(board_.targetElement).text()));
  for (int s = 0; s < board_.slots; ++s) {
    std::string_view shown = element(board_.slotElement[static_cast<std::size_t>(s)]).text();
    // The test is whether the text parses, not its value, so a slot showing 0 is still read out as
    // filled.
    out.text(phrase(words.get(spoken::kSlot), {slotLetter(s)}),
             std::string(parseInt(shown) ? shown : words.get(spoken::kEmptySlot)));
  }
  out.text(words.get(spoken::kSum), std::string(element(board_.resultElement).text()));
  if (holder_) out.text(words.get(spoken::kScore), std::to_string(holder_->score));
  out.said = said_;
  out.saidCount = saidCount_;
}

// Uses the same operands as target, so once both hints have run the slots make the target exactly.
void LevelController::fillSlots(int firstSlot, int lastSlot) {
  for (int s = firstSlot; s <= lastSlot && s < board_.slots; ++s) {
    auto i = static_cast<std::size_t>(s);
    element(board_.slotElement[i]).setInt(r_[static_cast<std::size_t>(row_.operands[i])]);
  }
}

// Null covers a missing component, a component without a video and a video that is not loaded, so
// callers need one check.
RewardedVideo* LevelController::loadedVideo() const {
  RewardedVideo* video = yonet ? yonet->rewardBasedVideo : nullptr;
  return video && video->isLoaded() ? video : nullptr;
}

void LevelController::ipucu1() {
  if (!row_.freeHints) {
    RewardedVideo* video = loadedVideo();
    if (!video) {
      // Without a video the hint is withdrawn and no slot is filled.
      ipucu1panel->setShown(false);
      return;
    }
    video->show();
  }
  // The slots are filled as soon as show returns, without waiting for the video to end.
  fillSlots(kSlotA, kSlotB);
  announceSlots(kSlotA, kSlotB);
  ipucu1panel->setShown(false);
  ipucu2panel->setShown(true);
}

void LevelController::ipucu3() {
  if (!row_.freeHints) {
    RewardedVideo* video = loadedVideo();
    if (!video) {
      ipucu1panel->setShown(false);
      ipucu2panel->setShown(false);
      return;
    }
    video->show();
  }
  fillSlots(kSlotC, kSlotE);
  announceSlots(kSlotC, kSlotE);
  // Exactly one panel stays up: the row's flag either keeps the second hint on offer or brings the
  // first one back.
  ipucu1panel->setShown(!row_.hint2KeepsHint2Panel);
  ipucu2panel->setShown(row_.hint2KeepsHint2Panel);
}

void LevelController::contbut() {
  // Has to be tested before the panel is shown, so that repeated calls announce the solved level
  // only once.
  if (!continuepanel->shownSelf()) {
    said_ = texts().get(spoken::kSolved);
    ++saidCount_;
  }
  continuepanel->setShown(true);
}

void LevelController::cntbutton() {
  if (holder_) {
    holder_->score = wrapAdd(holder_->score, 1);
    // Saved before the scene changes, because the next level's start reads its score from the
    // stored value.
    engine().prefs().setInt(row_.scoreKey, holder_->score);
  }
  engine().loadScene(row_.next);
}

std::vector<std::string> hintHandlerNames() { return {std::string(kHint1Call), std::string(kHint2Call)}; }

// The boards share the front of one list, so names already seen are skipped; the result is 20
// names, 12 from the first board and 4 more from each of the others.
std::vector<std::string> pickHandlerNames() {
  std::vector<std::string> names;
  for (const Board* board : {&kBoard12, &kHardBoard, &kSoHardBoard}) {
    for (const PickHandler& p : board->picks) {
      if (std::find(names.begin(), names.end(), p.name) == names.end()) names.emplace_back(p.name);
    }
  }
  return names;
}

void registerLevelComponents(ComponentRegistry& registry) {
  for (const LevelRow& row : levelTable()) {
    // Each factory keeps a reference to its row, so the level table must outlive the registry.
    registry.add(std::string(row.id),
                 [&row](const ComponentContext& c) { return std::make_unique<LevelController>(c, row); });
  }
  // Registered without a tier; bind tells it which type is expected when a level finds it.
  registry.add<InertScoreHolder>("ScoreHolder");
}

}  // namespace game
