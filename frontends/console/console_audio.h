#pragma once
// Console command "audio": "ok paused=true|false clicks=N".
namespace game {

class Console;
class GameSession;

void addAudioCommands(Console& console, GameSession& session);

}  // namespace game
