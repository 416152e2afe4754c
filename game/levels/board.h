#pragma once
// The three boards as data: which text element shows which candidate, which
// elements are the slots, the target and the result, which pick handler
// copies which candidate into which slot, and the slot expression.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

enum class SlotExpression {
  TimesPlusMinus,  // A × B + D − C
  PlusMinusTimes,  // A + D − C × B
  WithQuotient,    // A + D / E − C × B
};

inline constexpr int kMaxCandidates = 20;
inline constexpr int kMaxSlots = 5;
inline constexpr int kMaxElements = 27;

// Slot indices.
inline constexpr int kSlotA = 0, kSlotB = 1, kSlotC = 2, kSlotD = 3, kSlotE = 4;

struct PickHandler {
  std::string_view name;  // e.g. "butontiklandi18"
  int element;            // the candidate button whose text is copied
  int slot;               // the slot it feeds
};

struct Board {
  int elements;                                          // text elements looked up at start, numbered 1..elements
  int candidates;                                        // r1..r<candidates>
  std::array<int, kMaxCandidates + 1> candidateElement;  // element showing rN, 1-based
  int slots;
  std::array<int, kMaxSlots> slotElement;
  int targetElement;
  int resultElement;
  SlotExpression expression;
  std::span<const PickHandler> picks;
};

extern const Board kBoard12;      // 12 candidates, A × B + D − C
extern const Board kHardBoard;    // 16 candidates, A + D − C × B
extern const Board kSoHardBoard;  // 20 candidates, slot E, A + D / E − C × B

// The pick handlers of each slot's column, A to E: the candidates of one
// column may trade places on screen, as nothing but their column matters.
std::vector<std::vector<std::string>> candidateColumns();

// The hierarchy path of text element K: "Canvas/Panel/ButtonK/rastKtext".
const std::string& elementPath(int element);
// The control that carries element K's text: "Canvas/Panel/ButtonK".
const std::string& buttonPath(int element);

// The slot expression over slot values A..E, in 32-bit wrapping arithmetic.
std::int32_t evaluate(SlotExpression expression, const std::array<std::int32_t, kMaxSlots>& slots);

}  // namespace game
