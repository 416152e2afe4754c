#include "game/shell/menu_controller.h"

#include <string>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/scene_binder.h"
#include "platform/ui.h"
#include "platform/record_keys.h"
#include "game/shell/scene_paths.h"

namespace game {

namespace {

// Only these need the sound references; the scene changes and quitting work
// in any scene.
constexpr std::string_view kSoundHandlers[] = {"mutepress", "butonsesi", "sesacmabuton", "seskapamabuton"};

template <void (sahnegirisleri::*Handler)()>
void call(Component& c, int) {
  (static_cast<sahnegirisleri&>(c).*Handler)();
}

}  // namespace

HandlerTable sahnegirisleri::handlers() const {
  static const HandlerEntry table[] = {
      {"mutepress", call<&sahnegirisleri::mutepress>},
      {"butonsesi", call<&sahnegirisleri::butonsesi>},
      {"sesacmabuton", call<&sahnegirisleri::sesacmabuton>},
      {"seskapamabuton", call<&sahnegirisleri::seskapamabuton>},
      {"Easy", call<&sahnegirisleri::Easy>},
      {"Medium", call<&sahnegirisleri::Medium>},
      {"Hard", call<&sahnegirisleri::Hard>},
      {"SoHard", call<&sahnegirisleri::SoHard>},
      {"Menu", call<&sahnegirisleri::Menu>},
      {"cikis", call<&sahnegirisleri::cikis>},
  };
  return table;
}

void sahnegirisleri::bind(SceneBinder& binder) {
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
    binder.fail("the fields sesacma, seskapama and butonses go together (all set in the menu, none in a scene "
                "without sound buttons); not set: " + missing);
  }
  sesacma = on;
  seskapama = off;
  butonses = &binder.sound("butonses");
}

void sahnegirisleri::start() {
  // Any stored value but 1 means sound on; nothing is written until a toggle.
  ismuted = engine().prefs().getInt(records::kMuted.name) == 1;
  engine().audio().setPaused(ismuted);
  // The scene's own visibility could show "sound on" while muted after a
  // relaunch; show the button that undoes the current state instead.
  if (hasSoundButtons()) {
    sesacma->setShown(ismuted);
    seskapama->setShown(!ismuted);
  }
}

void sahnegirisleri::mutepress() {
  ismuted = !ismuted;
  engine().audio().setPaused(ismuted);
  engine().prefs().setInt(records::kMuted.name, ismuted ? 1 : 0);
}

void sahnegirisleri::butonsesi() {
  if (butonses) butonses->play();
}

void sahnegirisleri::sesacmabuton() {
  if (!hasSoundButtons()) return;
  seskapama->setShown(true);
  sesacma->setShown(false);
}

void sahnegirisleri::seskapamabuton() {
  if (!hasSoundButtons()) return;
  sesacma->setShown(true);
  seskapama->setShown(false);
}

void sahnegirisleri::Easy() {
  // Only the presence of the tier record matters, never its text.
  engine().loadScene(engine().prefs().has(records::kTierRecord.name) ? scenes::kEasy1 : scenes::kTutorial);
}

void sahnegirisleri::Medium() { engine().loadScene(scenes::kMedium1); }
void sahnegirisleri::Hard() { engine().loadScene(scenes::kHard1); }
void sahnegirisleri::SoHard() { engine().loadScene(scenes::kSoHard1); }
void sahnegirisleri::Menu() { engine().loadScene(scenes::kMenu); }
void sahnegirisleri::cikis() { engine().quit(); }

}  // namespace game
