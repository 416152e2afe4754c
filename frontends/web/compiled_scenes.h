#pragma once
// Every file of the scenes folder, compiled into the page: the build packs
// them (frontends/web/compile_scenes.mjs) and the first call unpacks them.
#include <span>

#include "engine/memory_scene_source.h"

namespace game {

std::span<const MemorySceneSource::File> compiledScenes();

}  // namespace game
