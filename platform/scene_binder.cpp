/*
 * Resolves a component's scene fields to the text, image, animator or sound of the object each one
 * names, rejecting the scene when that part is absent.
 */
#include "platform/scene_binder.h"

#include <string>

#include "platform/ui.h"

namespace game {

namespace {
template <typename Part>
Part& partOf(SceneBinder& binder, std::string_view field, Part* (GameObject::*get)(), std::string_view what) {
  // Looked up as required, so a missing object rejects the scene inside object() before target is
  // used.
  GameObject* target = binder.object(field);
  Part* part = (target->*get)();
  if (!part) {
    // fail() does not return, so the dereference below needs no null case.
    binder.fail(std::string("field ") + std::string(field) + ": object \"" + std::string(target->path()) +
                "\" has no " + std::string(what));
  }
  return *part;
}
}  // namespace

TextElement& SceneBinder::text(std::string_view field) { return partOf(*this, field, &GameObject::text, "text"); }
Image& SceneBinder::image(std::string_view field) { return partOf(*this, field, &GameObject::image, "image"); }
Animator& SceneBinder::animator(std::string_view field) {
  return partOf(*this, field, &GameObject::animator, "animator");
}
SoundSource& SceneBinder::sound(std::string_view field) { return partOf(*this, field, &GameObject::sound, "sound"); }

}  // namespace game
