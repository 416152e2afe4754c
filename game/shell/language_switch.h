#pragma once
// The menu's language choice: one control per language ("EN | TR"), a mark
// under the one in use, and the choice kept in its own record so the next
// launch starts in it. Scenes name it "dilsecimi".
#include "platform/component.h"

namespace game {

class GameObject;

class LanguageSwitch final : public Component {
 public:
  using Component::Component;

  // The fields enmark and trmark (optional) are the marks under the controls.
  void bind(SceneBinder& binder) override;
  void start() override { showMarks(); }
  bool wantsUpdate() const override { return false; }
  HandlerTable handlers() const override;

  void English();
  void Turkish();

  GameObject* enmark = nullptr;
  GameObject* trmark = nullptr;

 private:
  void choose(std::string_view code);
  void showMarks();
};

}  // namespace game
