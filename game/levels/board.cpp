/*
 * Holds the layout of the three boards and the arithmetic that goes with them. One list of pick
 * handlers serves all boards, each taking a leading part of it, while the element numbers tell a
 * level which text to read or write. Paths are built from those numbers, and evaluate turns slot
 * values into a result for both the target and the player's choice.
 */
#include "game/levels/board.h"

#include "platform/numbers.h"

namespace game {

namespace {

// The pick handlers of the So-hard board. The 12-candidate board has the
// first twelve; the Hard board adds one candidate per slot on elements 18 to
// 21; the So-hard board adds slot E's candidates, whose handlers are named
// after slot E's element, not their own.
constexpr PickHandler kPicks[] = {
    {.name = "butontiklandi1", .element = 1, .slot = kSlotA},
    {.name = "butontiklandi2", .element = 2, .slot = kSlotA},
    {.name = "butontiklandi3", .element = 3, .slot = kSlotA},
    {.name = "butontiklandi4", .element = 4, .slot = kSlotB},
    {.name = "butontiklandi5", .element = 5, .slot = kSlotB},
    {.name = "butontiklandi6", .element = 6, .slot = kSlotB},
    {.name = "butontiklandi7", .element = 7, .slot = kSlotC},
    {.name = "butontiklandi8", .element = 8, .slot = kSlotC},
    {.name = "butontiklandi9", .element = 9, .slot = kSlotC},
    {.name = "butontiklandi10", .element = 10, .slot = kSlotD},
    {.name = "butontiklandi11", .element = 11, .slot = kSlotD},
    {.name = "butontiklandi12", .element = 12, .slot = kSlotD},
    {.name = "butontiklandi18", .element = 18, .slot = kSlotA},
    {.name = "butontiklandi19", .element = 19, .slot = kSlotB},
    {.name = "butontiklandi20", .element = 20, .slot = kSlotC},
    {.name = "butontiklandi21", .element = 21, .slot = kSlotD},
    {.name = "butontiklandi26bir", .element = 22, .slot = kSlotE},
    {.name = "butontiklandi26iki", .element = 23, .slot = kSlotE},
    {.name = "butontiklandi26uc", .element = 24, .slot = kSlotE},
    {.name = "butontiklandi26dort", .element = 25, .slot = kSlotE},
};

// The smaller boards see only the front of kPicks, so its order matters: a row inserted early
// would shift the picks of every board.
constexpr std::span<const PickHandler> firstPicks(std::size_t n) { return std::span(kPicks).first(n); }

}  // namespace

// The 0 at the end of slotElement fills the place of slot E, which this board lacks; loops must
// stop at slots and not at kMaxSlots.
const Board kBoard12{.elements = 18,
                     .candidates = 12,
                     .candidateElement = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
                     .slots = 4,
                     .slotElement = {13, 14, 15, 16, 0},
                     .targetElement = 17,
                     .resultElement = 18,
                     .expression = SlotExpression::TimesPlusMinus,
                     .picks = firstPicks(12)};

// Elements 18 to 21 show r13 to r16 here, so element 18 is a candidate and the result moves to 22.
const Board kHardBoard{.elements = 22,
                       .candidates = 16,
                       .candidateElement = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 18, 19, 20, 21},
                       .slots = 4,
                       .slotElement = {13, 14, 15, 16, 0},
                       .targetElement = 17,
                       .resultElement = 22,
                       .expression = SlotExpression::PlusMinusTimes,
                       .picks = firstPicks(16)};

const Board kSoHardBoard{.elements = 27,
                         .candidates = 20,
                         .candidateElement = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 18, 19, 20, 21, 22, 23, 24, 25},
                         .slots = 5,
                         .slotElement = {13, 14, 15, 16, 26},
                         .targetElement = 17,
                         .resultElement = 27,
                         .expression = SlotExpression::WithQuotient,
                         .picks = kPicks};

// Built from the full list, so each column also names candidates that the smaller boards do not
// have.
std::vector<std::vector<std::string>> candidateColumns() {
  std::vector<std::vector<std::string>> columns(kMaxSlots);
  for (const PickHandler& p : kPicks) columns[static_cast<std::size_t>(p.slot)].emplace_back(p.name);
  return columns;
}

namespace {
// Built on the first call and kept, so the returned references stay valid. Entry 0 stays empty
// because elements count from 1; element 5 gives "Canvas/Panel/Button5/rast5text" with Text and
// "Canvas/Panel/Button5" without.
template <bool Text>
const std::array<std::string, kMaxElements + 1>& makePaths() {
  static const auto paths = [] {
    std::array<std::string, kMaxElements + 1> out;
    for (int k = 1; k <= kMaxElements; ++k) {
      std::string n = std::to_string(k);
      out[static_cast<std::size_t>(k)] = "Canvas/Panel/Button" + n + (Text ? "/rast" + n + "text" : "");
    }
    return out;
  }();
  return paths;
}
}  // namespace

const std::string& elementPath(int element) { return makePaths<true>()[static_cast<std::size_t>(element)]; }
const std::string& buttonPath(int element) { return makePaths<false>()[static_cast<std::size_t>(element)]; }

// With A=2, B=3, C=4 and D=5, TimesPlusMinus gives 6+5-4=7 and PlusMinusTimes gives 2+5-12=-5.
// Only WithQuotient reads E.
std::int32_t evaluate(SlotExpression expression, const std::array<std::int32_t, kMaxSlots>& v) {
  const std::int32_t a = v[kSlotA], b = v[kSlotB], c = v[kSlotC], d = v[kSlotD], e = v[kSlotE];
  switch (expression) {
    case SlotExpression::TimesPlusMinus:
      return wrapSub(wrapAdd(wrapMul(a, b), d), c);
    case SlotExpression::PlusMinusTimes:
      return wrapSub(wrapAdd(a, d), wrapMul(c, b));
    case SlotExpression::WithQuotient:
      return wrapSub(wrapAdd(a, wrapDiv(d, e)), wrapMul(c, b));
  }
  return 0;
}

}  // namespace game
