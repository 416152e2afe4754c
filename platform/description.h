#pragma once
// What the game tells a player who cannot see the canvas: a heading for the
// scene, a name for each control it knows the meaning of (keyed by the
// control's path), its state as labelled texts, and the last thing worth
// saying aloud. A component fills in its part (Component::describe); the
// view adds what every control and advert shows by itself.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

struct Description {
  struct Name {
    std::string path;
    std::string name;
  };
  struct Text {
    std::string label;
    std::string value;
  };
  std::string heading;
  std::vector<Name> names;
  std::vector<Text> texts;
  // The last announcement and how many were made so far in this scene: a
  // frontend says it again only when the count moves.
  std::string said;
  unsigned saidCount = 0;

  void name(std::string_view path, std::string text) { names.push_back({std::string(path), std::move(text)}); }
  void text(std::string_view label, std::string value) { texts.push_back({std::string(label), std::move(value)}); }
  // The name given to `path`, or null.
  const std::string* nameOf(std::string_view path) const {
    for (const Name& n : names) {
      if (n.path == path) return &n.name;
    }
    return nullptr;
  }
};

// A spoken text from a pattern: each "{}" in turn takes the next argument.
std::string phrase(std::string_view pattern, std::initializer_list<std::string_view> args);

}  // namespace game
