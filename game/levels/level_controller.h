#pragma once
// The one level controller: every level of every tier, and the tutorial, is
// this class reading its row of the level table and its board.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/levels/board.h"
#include "game/levels/level_table.h"
#include "game/levels/score_holder.h"
#include "platform/rewarded_video_component.h"
#include "platform/ui.h"

namespace game {

class ComponentRegistry;

class LevelController final : public ScoreHolder {
 public:
  LevelController(const ComponentContext& context, const LevelRow& row);

  void bind(SceneBinder& binder) override;
  void start() override;
  void update() override;
  HandlerTable handlers() const override;
  // The rewarded hints wait while their video is still loading.
  std::optional<Wait> waiting(const HandlerEntry& handler) const override;
  // Names each candidate by its value and slot, and gives the target, the
  // slots, the sum and the score; a pick, a hint and the match are announced.
  void describe(Description& out) const override;

  // How long the slot a pick fills stays lit, in game seconds.
  static constexpr double kPickFlashSeconds = 0.25;

  // Public operations, as the scene's controls and the delayed call use them.
  void rastgelesayi();
  // The board's pick handler number `index`: copies its candidate into its slot.
  void pick(int index);
  void ipucu1();
  void ipucu3();
  void contbut();
  void cntbutton();

  // Scene-assigned references, but for yonet, which start looks up by name.
  TextElement* skortxt = nullptr;
  ScoreHolder* skordeger = nullptr;
  RewardedVideoComponent* yonet = nullptr;
  GameObject* ipucu1panel = nullptr;
  GameObject* ipucu2panel = nullptr;
  Animator* dogruanim = nullptr;
  Image* yanlis = nullptr;
  GameObject* continuepanel = nullptr;

 private:
  TextElement& element(int k) const { return *buton_[static_cast<std::size_t>(k)]; }
  // Computed afresh from the candidates each time; never stored.
  std::int32_t target() const;
  void fillSlots(int firstSlot, int lastSlot);
  RewardedVideo* loadedVideo() const;
  // The slot expression over what the slots show now.
  std::int32_t shownResult() const;
  // Says what slots firstSlot..lastSlot now hold and where the sum stands.
  void announceSlots(int firstSlot, int lastSlot);

  const LevelRow& row_;
  const Board& board_;
  // The holder whose score this level shows and raises (null in the tutorial).
  ScoreHolder* holder_ = nullptr;
  std::array<std::int32_t, kMaxCandidates + 1> r_{};
  std::array<TextElement*, kMaxElements + 1> buton_{};
  std::array<GameObject*, kMaxSlots> slotButton_{};  // null where the scene hid one
  // The slots made the target at the last update; unset before the first,
  // so a board that starts solved plays no match.
  std::optional<bool> matched_;
  TextElement* stateText_ = nullptr;                    // says "solved" or not beside the target, if the scene has it
  std::vector<std::unique_ptr<TextElement>> standIns_;  // for elements gone by start
  std::string said_;
  unsigned saidCount_ = 0;
};

// The handlers the keyboard gives roles: the two hints (H jumps to them) and
// every board's picks (Enter moves on from one to the next).
std::vector<std::string> hintHandlerNames();
std::vector<std::string> pickHandlerNames();

// Registers the fourteen level names and "ScoreHolder".
void registerLevelComponents(ComponentRegistry& registry);

}  // namespace game
