// The console's view of the audio: the global pause, the clicks started and
// the clips a player heard.
#include "frontends/console/console_audio.h"

#include <string>

#include "frontends/console/console.h"
#include "platform/audio.h"
#include "session/game_session.h"

namespace game {

void addAudioCommands(Console& console, GameSession& session) {
  console.add("audio", [&session](std::string_view) {
    return Console::ok(std::string("paused=") + (session.soundPaused() ? "true" : "false") +
                       " clicks=" + std::to_string(session.clipCount(clips::kClick).started));
  });
  // Clips started while sound played, by name: a muted game hears none.
  console.add("sounds", [&session](std::string_view) {
    std::string out;
    for (std::string_view clip : {clips::kClick, clips::kPick, clips::kMatch}) {
      if (!out.empty()) out += ' ';
      out += std::string(clip) + "=" + std::to_string(session.clipCount(clip).heard);
    }
    return Console::ok(out);
  });
}

}  // namespace game
