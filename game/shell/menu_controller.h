#pragma once
// The menu: tier choice, the sound mute toggle with its pair of buttons, the
// click, quitting, and the way back to the menu that other scenes use too.
// Scenes name it "sahnegirisleri".
#include "platform/component.h"

namespace game {

class GameObject;
class SoundSource;

class MenuController final : public Component {
 public:
  using Component::Component;

  // The three sound references go together: the menu sets all of them, a
  // scene that only wants the way back to the menu sets none, and then may
  // not bind the sound handlers.
  void bind(SceneBinder& binder) override;
  // Applies the stored mute state to the global pause and shows the sound
  // button that matches it.
  void start() override;
  bool wantsUpdate() const override { return false; }
  HandlerTable handlers() const override;
  // The menu itself (the one with the sound buttons) heads its scene.
  void describe(Description& out) const override;

  void mutepress();
  void butonsesi();
  void sesacmabuton();
  void seskapamabuton();
  void Easy();
  void Medium();
  void Hard();
  void SoHard();
  void Menu();
  void cikis();

  bool muted() const { return ismuted; }

  // Scene-assigned references; null in a scene without sound buttons.
  GameObject* sesacma = nullptr;    // the sound-on button, shown while muted
  GameObject* seskapama = nullptr;  // the sound-off button, shown while sound plays
  SoundSource* butonses = nullptr;  // the click

 private:
  bool hasSoundButtons() const { return sesacma && seskapama && butonses; }
  bool ismuted = false;
};

}  // namespace game
