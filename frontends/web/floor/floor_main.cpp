// The floor the page's first frame is measured against (measure.mjs): the
// same emscripten and flags, the same scenes compiled in and parsed, and one
// painted frame, with none of the game.
#include <emscripten.h>

#include "frontends/web/compiled_scenes.h"
#include "json/json_parser.h"

EM_JS(void, floor_paint, (int files), {
  var ctx = document.getElementById('game').getContext('2d', {alpha : false});
  ctx.fillStyle = '#1d2b44';
  ctx.fillRect(0, 0, 360, 640);
  ctx.fillStyle = '#fff';
  ctx.font = 'bold 40px "DejaVu Sans", sans-serif';
  ctx.fillText(files + ' files', 40, 120);
  performance.mark('tapsum-first-frame');
});

int main() {
  int parsed = 0;
  for (const game::MemorySceneSource::File& file : game::compiledScenes()) {
    if (file.name.ends_with(".json") && game::parseJson(file.text).ok()) ++parsed;
  }
  floor_paint(parsed);
  return 0;
}
