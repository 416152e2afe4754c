#pragma once
// The headless console: one command a line, one answer a line ("ok",
// "ok VALUE" or "error MESSAGE"). End-to-end checks drive the game through
// it, so what an existing command prints never changes.
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace game {

class GameSession;

class Console {
 public:
  explicit Console(GameSession& session);

  // A command gets the rest of its line, trimmed, and returns its answer.
  using Command = std::function<std::string(std::string_view argument)>;
  void add(std::string name, Command command);

  // Runs one line. Blank lines and comments give an empty answer.
  std::string execute(std::string_view line);
  bool finished() const { return finished_; }

  static std::string ok() { return "ok"; }
  static std::string ok(std::string_view value) { return "ok " + std::string(value); }
  static std::string error(std::string_view message) { return "error " + std::string(message); }

 private:
  std::string frames(long long count);
  GameSession& session_;
  std::map<std::string, Command, std::less<>> commands_;
  bool finished_ = false;
};

}  // namespace game
