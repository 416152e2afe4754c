#pragma once
// What the game sees of a scene's objects: a named object in the scene tree
// that can be shown or hidden, may carry a text, an image, an animator or a
// sound source, and holds the game's components.
#include <cstdint>
#include <span>
#include <string_view>

namespace game {

class Component;

class TextElement {
 public:
  virtual ~TextElement() = default;
  virtual std::string_view text() const = 0;
  virtual void setText(std::string_view text) = 0;
  // Writes the decimal text of `value` without allocating.
  void setInt(std::int32_t value);
};

class Image {
 public:
  virtual ~Image() = default;
  virtual float fill() const = 0;
  virtual void setFill(float amount) = 0;
};

class Animator {
 public:
  virtual ~Animator() = default;
  virtual float speed() const = 0;
  virtual void setSpeed(float speed) = 0;
};

class SoundSource {
 public:
  virtual ~SoundSource() = default;
  // Starts the source's clip; the global audio pause may silence it.
  virtual void play() = 0;
};

class GameObject {
 public:
  virtual ~GameObject() = default;
  virtual std::string_view name() const = 0;
  // Hierarchy path from the root, names joined by '/'.
  virtual std::string_view path() const = 0;
  // The object's own flag, and whether it and all its ancestors are shown.
  virtual bool shownSelf() const = 0;
  virtual bool shownInTree() const = 0;
  virtual void setShown(bool shown) = 0;

  virtual TextElement* text() = 0;
  virtual Image* image() = 0;
  virtual Animator* animator() = 0;
  virtual SoundSource* sound() = 0;

  virtual std::span<Component* const> components() = 0;
  // The first component on this object of type T, or null.
  template <typename T>
  T* get();
};

}  // namespace game

#include "platform/component.h"

template <typename T>
T* game::GameObject::get() {
  for (Component* c : components()) {
    if (auto* found = dynamic_cast<T*>(c)) return found;
  }
  return nullptr;
}
