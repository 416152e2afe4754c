#pragma once
// The engine as game code sees it: scene loads by path, lookups of shown
// objects, delayed calls by name, quitting, and the shared services,
// warnings among them.
#include <string_view>

namespace game {

class AdSdk;
class AudioSystem;
class Component;
class GameObject;
struct GameSettings;
class PreferenceStore;
class RandomSource;
class Texts;
class Warnings;

class Engine {
 public:
  virtual ~Engine() = default;

  // Replaces the current scene with the one at `path` at the end of the
  // current frame. From the request on, the leaving scene gets no more taps,
  // handler calls, updates or delayed calls.
  virtual void loadScene(std::string_view path) = 0;
  // A shown object (it and all its ancestors shown) by hierarchy path such as
  // "Canvas/Panel/Button1/rast1text", or by its own name; null when none.
  virtual GameObject* find(std::string_view path) = 0;
  virtual GameObject* findByName(std::string_view name) = 0;
  // Calls `target`'s handler `handler` after `seconds` of game time. Each
  // request fires on its own; requests die with their scene.
  virtual void invokeLater(Component& target, std::string_view handler, double seconds) = 0;
  // Lights `object` up for `seconds` of game time, fading out, in place of
  // the scene's last flash. Where motion is unwelcome the engine holds it
  // steady instead, until the next flash or the end of the scene.
  virtual void flash(GameObject& object, double seconds) = 0;
  // Ends the application once the current frame is over; records are saved.
  virtual void quit() = 0;

  virtual PreferenceStore& prefs() = 0;
  virtual RandomSource& random() = 0;
  virtual AudioSystem& audio() = 0;
  virtual AdSdk& ads() = 0;
  virtual const GameSettings& settings() = 0;
  // Where a problem that does not stop play is reported.
  virtual Warnings& warnings() = 0;
  // The shown texts in the player's language.
  virtual const Texts& texts() = 0;
  // Shows the texts in the language `code` ("en", "tr") from now on, the
  // current scene's too; false for a language the game does not have.
  virtual bool chooseLanguage(std::string_view code) = 0;
};

}  // namespace game
