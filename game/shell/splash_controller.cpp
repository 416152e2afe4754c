#include "game/shell/splash_controller.h"

#include "platform/engine.h"
#include "game/shell/scene_paths.h"

namespace game {

void SplashController::update() { engine().loadScene(scenes::kMenu); }

}  // namespace game
