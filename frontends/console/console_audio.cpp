// The console's view of the audio: the global pause and the clips started.
#include "frontends/console/console_audio.h"

#include <string>

#include "frontends/console/console.h"
#include "session/game_session.h"

namespace game {

void addAudioCommands(Console& console, GameSession& session) {
  console.add("audio", [&session](std::string_view) {
    return Console::ok(std::string("paused=") + (session.soundPaused() ? "true" : "false") +
                       " clicks=" + std::to_string(session.clipsStarted()));
  });
}

}  // namespace game
