#include "game/shell/shell_components.h"

#include "game/shell/menu_controller.h"
#include "game/shell/splash_controller.h"
#include "platform/component_registry.h"

namespace game {

void registerShellComponents(ComponentRegistry& registry) {
  registry.add<SplashController>("giris");
  registry.add<MenuController>("sahnegirisleri");
}

}  // namespace game
