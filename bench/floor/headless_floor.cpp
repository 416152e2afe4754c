// What a headless cold start costs at the least: the splash's and the menu's
// scene files read and parsed, then the answers the game gives to reach the
// menu. The cold start bench times the game against this.
#include <cstdio>
#include <string_view>

#include "engine/scene_file.h"
#include "game/shell/scene_paths.h"

int main() {
  game::PieceCache pieces;
  for (std::string_view scene : {game::scenes::kSplash, game::scenes::kMenu}) {
    if (!game::readSceneFile(TAPSUM_SCENES_DIR, scene, &pieces)) return 1;
  }
  std::fputs("ok\nok Scenes/Menu\nok\n", stdout);
  return 0;
}
