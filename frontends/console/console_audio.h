#pragma once
// Console commands "audio": "ok paused=true|false clicks=N" (the clicks
// started, heard or not), and "sounds": "ok click=N pick=N match=N" (the
// clips heard, that is started while sound played).
namespace game {

class Console;
class GameSession;

void addAudioCommands(Console& console, GameSession& session);

}  // namespace game
