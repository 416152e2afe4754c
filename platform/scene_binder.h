#pragma once
// How a component reads its scene-assigned fields at scene load and declares
// the objects and bindings it relies on. Every required thing that is missing
// rejects the scene with a message naming the file, the object and the field.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class GameObject;
class Component;
class TextElement;
class Image;
class Animator;
class SoundSource;

class SceneBinder {
 public:
  virtual ~SceneBinder() = default;

  // A reference field: the object at the hierarchy path the scene gives.
  // Required fields reject the scene when missing; optional ones give null.
  virtual GameObject* object(std::string_view field, bool required = true) = 0;
  TextElement& text(std::string_view field);
  Image& image(std::string_view field);
  Animator& animator(std::string_view field);
  SoundSource& sound(std::string_view field);

  // Plain value fields; nullopt when the scene does not set them.
  virtual std::optional<std::int32_t> integer(std::string_view field) = 0;
  virtual std::optional<std::string> string(std::string_view field) = 0;

  // Things the component looks up by itself later, checked now: a text
  // element at `path` shown when the scene starts; a control at
  // `controlPath` (any control when empty) bound to this component's
  // handler `handler`; an object named `name` shown at start that holds a
  // component of `componentType`.
  virtual void expectShownText(std::string_view path) = 0;
  virtual void expectBinding(std::string_view controlPath, std::string_view handler) = 0;
  virtual void expectNamedComponent(std::string_view name, std::string_view componentType) = 0;
  // A handler of this component that no control of the scene may call, for
  // example because the fields it uses were left out; `why` tells the reader.
  virtual void forbidBinding(std::string_view handler, std::string_view why) = 0;

  // Rejects the scene with `message` about the current component.
  [[noreturn]] virtual void fail(std::string_view message) = 0;
};

}  // namespace game
