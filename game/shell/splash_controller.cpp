#include "game/shell/splash_controller.h"

#include "game/shell/scene_paths.h"
#include "platform/engine.h"

namespace game {

void SplashController::update() { engine().loadScene(scenes::kMenu); }

}  // namespace game
