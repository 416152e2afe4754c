/*
 * Ties the names used in scenes to the splash, menu and language switch classes; each string must
 * match the scenes' spelling.
 */
#include "game/shell/shell_components.h"

#include "game/shell/language_switch.h"
#include "game/shell/menu_controller.h"
#include "game/shell/splash_controller.h"
#include "platform/component_registry.h"

namespace game {

void registerShellComponents(ComponentRegistry& registry) {
  registry.add<SplashController>("giris");
  registry.add<MenuController>("sahnegirisleri");
  registry.add<LanguageSwitch>("dilsecimi");
}

}  // namespace game
