/*
 * Gives the splash its heading and requests the menu with no timer or condition, so nothing here
 * prolongs the splash.
 */
#include "game/shell/splash_controller.h"

#include "game/shell/scene_paths.h"
#include "platform/description.h"
#include "platform/engine.h"
#include "platform/spoken_texts.h"

namespace game {

void SplashController::describe(Description& out) const { out.heading = spoken::kSplashHeading; }

void SplashController::update() { engine().loadScene(scenes::kMenu); }

}  // namespace game
