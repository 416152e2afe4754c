#include "game/shell/menu_controller.h"

#include <string>

#include "game/shell/scene_paths.h"
#include "platform/audio.h"
#include "platform/description.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/record_keys.h"
#include "platform/scene_binder.h"
#include "platform/spoken_texts.h"
#include "platform/ui.h"

namespace game {

namespace {

// Only these need the sound references; the scene changes and quitting work
// in any scene.
constexpr std::string_view kSoundHandlers[] = {"mutepress", "butonsesi", "sesacmabuton", "seskapamabuton"};

// Each tier's score beside its button, where the scene has a place for it.
struct TierScore {
  std::string_view path;
  std::string_view key;
};
constexpr TierScore kTierScores[] = {
    {.path = "Canvas/Easy/Score", .key = records::kEasyScore.name},
    {.path = "Canvas/Medium/Score", .key = records::kMediumScore.name},
    {.path = "Canvas/Hard/Score", .key = records::kHardScore.name},
    {.path = "Canvas/SoHard/Score", .key = records::kSoHardScore.name},
};
constexpr std::string_view kScorePrefix = "\u2605 ";  // a star, then the score

}  // namespace

HandlerTable MenuController::handlers() const {
  static constexpr HandlerEntry table[] = {
      publish<&MenuController::mutepress>("mutepress"),
      publish<&MenuController::butonsesi>("butonsesi"),
      publish<&MenuController::sesacmabuton>("sesacmabuton"),
      publish<&MenuController::seskapamabuton>("seskapamabuton"),
      publish<&MenuController::Easy>("Easy"),
      publish<&MenuController::Medium>("Medium"),
      publish<&MenuController::Hard>("Hard"),
      publish<&MenuController::SoHard>("SoHard"),
      publish<&MenuController::Menu>("Menu"),
      publish<&MenuController::cikis>("cikis"),
  };
  return table;
}

void MenuController::bind(SceneBinder& binder) {
  GameObject* on = binder.object("sesacma", false);
  GameObject* off = binder.object("seskapama", false);
  GameObject* click = binder.object("butonses", false);
  if (!on && !off && !click) {
    for (std::string_view handler : kSoundHandlers) {
      binder.forbidBinding(handler, "this scene sets none of the fields sesacma, seskapama and butonses");
    }
    return;
  }
  std::string missing;
  for (auto [field, value] : {std::pair{"sesacma", on}, std::pair{"seskapama", off}, std::pair{"butonses", click}}) {
    if (!value) missing += missing.empty() ? field : std::string(" and ") + field;
  }
  if (!missing.empty()) {
    binder.fail(
        "the fields sesacma, seskapama and butonses go together (all set in the menu, none in a scene "
        "without sound buttons); not set: " +
        missing);
  }
  sesacma = on;
  seskapama = off;
  butonses = &binder.sound("butonses");
}

void MenuController::start() {
  // Any stored value but 1 means sound on; nothing is written until a toggle.
  ismuted = engine().prefs().getInt(records::kMuted.name) == 1;
  engine().audio().setPaused(ismuted);
  // The scene's own visibility could show "sound on" while muted after a
  // relaunch; show the button that undoes the current state instead.
  if (hasSoundButtons()) {
    sesacma->setShown(ismuted);
    seskapama->setShown(!ismuted);
  }
  for (const TierScore& tier : kTierScores) {
    GameObject* place = engine().find(tier.path);
    TextElement* text = place ? place->text() : nullptr;
    if (text) text->setText(std::string(kScorePrefix) + std::to_string(engine().prefs().getInt(tier.key, 0)));
  }
}

void MenuController::mutepress() {
  ismuted = !ismuted;
  engine().audio().setPaused(ismuted);
  engine().prefs().setInt(records::kMuted.name, ismuted ? 1 : 0);
}

void MenuController::butonsesi() {
  if (butonses) butonses->play();
}

void MenuController::sesacmabuton() {
  if (!hasSoundButtons()) return;
  seskapama->setShown(true);
  sesacma->setShown(false);
}

void MenuController::seskapamabuton() {
  if (!hasSoundButtons()) return;
  sesacma->setShown(true);
  seskapama->setShown(false);
}

void MenuController::Easy() {
  // Only the presence of the tier record matters, never its text.
  engine().loadScene(engine().prefs().has(records::kTierRecord.name) ? scenes::kEasy1 : scenes::kTutorial);
}

void MenuController::Medium() { engine().loadScene(scenes::kMedium1); }
void MenuController::Hard() { engine().loadScene(scenes::kHard1); }
void MenuController::SoHard() { engine().loadScene(scenes::kSoHard1); }
void MenuController::describe(Description& out) const {
  if (hasSoundButtons()) out.heading = texts().get(spoken::kMenuHeading);
}

void MenuController::Menu() { engine().loadScene(scenes::kMenu); }
void MenuController::cikis() { engine().quit(); }

}  // namespace game
