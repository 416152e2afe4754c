#include "game/levels/board.h"

#include "platform/numbers.h"

namespace game {

namespace {

// The pick handlers of the So-hard board. The 12-candidate board has the
// first twelve; the Hard board adds one candidate per slot on elements 18 to
// 21; the So-hard board adds slot E's candidates, whose handlers are named
// after slot E's element, not their own.
constexpr PickHandler kPicks[] = {
    {"butontiklandi1", 1, kSlotA},       {"butontiklandi2", 2, kSlotA},        {"butontiklandi3", 3, kSlotA},
    {"butontiklandi4", 4, kSlotB},       {"butontiklandi5", 5, kSlotB},        {"butontiklandi6", 6, kSlotB},
    {"butontiklandi7", 7, kSlotC},       {"butontiklandi8", 8, kSlotC},        {"butontiklandi9", 9, kSlotC},
    {"butontiklandi10", 10, kSlotD},     {"butontiklandi11", 11, kSlotD},      {"butontiklandi12", 12, kSlotD},
    {"butontiklandi18", 18, kSlotA},     {"butontiklandi19", 19, kSlotB},      {"butontiklandi20", 20, kSlotC},
    {"butontiklandi21", 21, kSlotD},     {"butontiklandi26bir", 22, kSlotE},   {"butontiklandi26iki", 23, kSlotE},
    {"butontiklandi26uc", 24, kSlotE},   {"butontiklandi26dort", 25, kSlotE},
};

constexpr std::span<const PickHandler> firstPicks(std::size_t n) { return std::span(kPicks).first(n); }

}  // namespace

const Board kBoard12{
    18, 12, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 4, {13, 14, 15, 16, 0}, 17, 18,
    SlotExpression::TimesPlusMinus, firstPicks(12)};

const Board kHardBoard{22,
                       16,
                       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 18, 19, 20, 21},
                       4,
                       {13, 14, 15, 16, 0},
                       17,
                       22,
                       SlotExpression::PlusMinusTimes,
                       firstPicks(16)};

const Board kSoHardBoard{27,
                         20,
                         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 18, 19, 20, 21, 22, 23, 24, 25},
                         5,
                         {13, 14, 15, 16, 26},
                         17,
                         27,
                         SlotExpression::WithQuotient,
                         kPicks};

namespace {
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
