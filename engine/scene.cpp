/*
 * Turns a scene template into live objects and components, and answers lookups on the result.
 * Scene::build runs the private constructor, which makes the objects, translates their texts,
 * creates the components, binds each one through a FieldBinder, resolves the tap handlers and last
 * checks the bindings the components asked for. Each step reads what earlier ones left, so the
 * order matters. A problem found on the way is thrown as BuildProblem and comes back from build as
 * a failed Result. The objects and the path index refer into the template, so the template must
 * outlive the scene.
 */
#include "engine/scene.h"

#include "platform/audio.h"
#include "platform/component_registry.h"
#include "platform/engine.h"
#include "platform/scene_binder.h"
#include "platform/texts.h"

namespace game {

void SoundPart::play() { audio_.play(clip_); }

// A part exists only if the template gives its value, so text(), image(), animator() and sound()
// return null for the others. The definition is kept by reference, not copied.
SceneObject::SceneObject(const ObjectDef& def, SceneObject* parent, AudioSystem& audio)
    : def_(def), parent_(parent), shown_(def.shown) {
  if (def.text) text_.emplace(*def.text);
  if (def.fill) image_.emplace(*def.fill);
  if (def.speed) animator_.emplace(*def.speed);
  if (def.sound) sound_.emplace(audio, *def.sound);
}

// Asks the targets in binding order and returns the first wait it gets, so one handler that waits
// holds back the whole control. An object without taps has nothing to wait for.
std::optional<Wait> SceneObject::waiting() const {
  for (const TapBinding& binding : taps_) {
    if (auto wait = binding.target->waiting(*binding.handler)) return wait;
  }
  return std::nullopt;
}

bool SceneObject::shownInTree() const {
  // Walks from the object up to its root, so a hidden parent hides everything below it: with A
  // hidden and A/B shown, A/B gives false.
  for (const SceneObject* o = this; o; o = o->parent_) {
    if (!o->shown_) return false;
  }
  return true;
}

namespace {

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Thrown while the scene is built, and turned into the failed Result of
// Scene::build; it never leaves this file.
struct BuildProblem {
  std::string message;
};

// Reads one component's fields while the scene is built. Every field the
// scene gives must be read by the component, so a misspelt field fails too.
class FieldBinder final : public SceneBinder {
 public:
  FieldBinder(Scene& scene, const ObjectDef& owner, const ComponentDef& def, Component& component)
      : scene_(scene), owner_(owner), def_(def), component_(component), used_(def.fields.size(), false) {}

  GameObject* object(std::string_view field, bool required) override {
    const FieldValue* value = take(field);
    if (!value) {
      if (required) fail("field " + std::string(field) + " is not set");
      return nullptr;
    }
    if (value->kind != FieldValue::Kind::Text) fail("field " + std::string(field) + " must be the path of an object");
    // All objects exist before the first field is read, so the path may point to one further down
    // the scene.
    SceneObject* target = scene_.object(value->text);
    if (!target) fail("field " + std::string(field) + ": no object at path " + inQuotes(value->text));
    return target;
  }

  std::optional<std::int32_t> integer(std::string_view field) override {
    const FieldValue* value = take(field);
    if (!value) return std::nullopt;
    if (value->kind != FieldValue::Kind::Integer) fail("field " + std::string(field) + " must be a 32-bit integer");
    return value->integer;
  }

  std::optional<std::string> string(std::string_view field) override {
    const FieldValue* value = take(field);
    if (!value) return std::nullopt;
    if (value->kind != FieldValue::Kind::Text) fail("field " + std::string(field) + " must be a text");
    return value->text;
  }

  void expectShownText(std::string_view path) override {
    // Judged at once, by the shown flags as they stand during bind. A target that is shown itself
    // still fails when one of its parents is hidden.
    SceneObject* target = scene_.object(path);
    if (!target) fail("needs a text element at path " + inQuotes(path) + ", and the scene has no such object");
    if (!target->text()) fail("needs a text element at path " + inQuotes(path) + ", and that object has no text");
    if (!target->shownInTree())
      fail("needs the text element at path " + inQuotes(path) + " shown when the scene starts");
  }

  void expectBinding(std::string_view controlPath, std::string_view handler) override {
    // Only noted here, because tap bindings are resolved after all components are bound.
    // checkBindings does the comparing.
    bindings_.emplace_back(controlPath, handler);
  }

  void expectNamedComponent(std::string_view name, std::string_view componentType) override {
    // Looks only at the first shown object of that name; a later one of the same name that holds
    // the component does not count.
    const SceneObject* target = scene_.shownByName(name);
    if (!target) fail("needs a shown object named " + inQuotes(name));
    for (const ComponentDef& c : target->def().components) {
      if (c.type == componentType) return;
    }
    fail("needs the object named " + inQuotes(name) + " to hold a " + std::string(componentType) + " component");
  }

  void forbidBinding(std::string_view handler, std::string_view why) override { forbidden_.emplace_back(handler, why); }

  [[noreturn]] void fail(std::string_view message) override {
    // The exception leaves through the component's own bind call, so nothing after a failed check
    // runs there.
    throw BuildProblem{owner_.source + ": object " + inQuotes(owner_.path) + ": component " + def_.type + ": " +
                       std::string(message)};
  }

  void finish() {
    // Must run after bind, which sets the flags through take. If the scene gives fields a and b
    // and bind reads only a, used_ is {true, false} and b is reported.
    for (std::size_t i = 0; i < def_.fields.size(); ++i) {
      if (!used_[i]) fail("unknown field " + def_.fields[i].name);
    }
  }

  // Checked once every control of the scene is resolved.
  void checkBindings() {
    // An empty path accepts any control of the scene. The component instance is compared as well
    // as the handler name, so a control that calls another component of the same type does not
    // satisfy the check.
    for (auto& [path, handler] : bindings_) {
      if (path.empty()) {
        if (!anyControlCalls(handler)) fail("needs a control that calls " + handler);
        continue;
      }
      const SceneObject* control = scene_.object(path);
      if (!control) fail("needs a control at path " + inQuotes(path) + ", and the scene has no such object");
      bool bound = false;
      for (const TapBinding& b : control->taps()) {
        bound = bound || (b.target == &component_ && b.handler->name == handler);
      }
      if (!bound) fail("needs the control at path " + inQuotes(path) + " to call " + handler);
    }
    for (auto& [handler, why] : forbidden_) {
      for (const auto& object : scene_.objects()) {
        for (const TapBinding& b : object->taps()) {
          if (b.target == &component_ && b.handler->name == handler) {
            std::string message = "the control at path " + inQuotes(object->path());
            fail(message.append(" calls ").append(handler).append(", but ").append(why));
          }
        }
      }
    }
  }

 private:
  bool anyControlCalls(const std::string& handler) const {
    for (const auto& object : scene_.objects()) {
      for (const TapBinding& b : object->taps()) {
        if (b.target == &component_ && b.handler->name == handler) return true;
      }
    }
    return false;
  }

  const FieldValue* take(std::string_view field) {
    // Marks the field as read before the caller checks its kind. An absent field gives nullptr and
    // leaves the flags alone, so optional fields cost nothing in finish.
    for (std::size_t i = 0; i < def_.fields.size(); ++i) {
      if (def_.fields[i].name == field) {
        used_[i] = true;
        return &def_.fields[i].value;
      }
    }
    return nullptr;
  }

  Scene& scene_;
  const ObjectDef& owner_;
  const ComponentDef& def_;
  Component& component_;
  std::vector<bool> used_;  // by index into def_.fields
  std::vector<std::pair<std::string, std::string>> bindings_;
  std::vector<std::pair<std::string, std::string>> forbidden_;
};

}  // namespace

Result<std::unique_ptr<Scene>> Scene::build(const SceneTemplate& scene, Engine& engine,
                                            const ComponentRegistry& registry, AudioSystem& audio) {
  try {
    // std::make_unique could not reach the private constructor. Only BuildProblem is caught below;
    // any other exception passes on to the caller.
    return std::unique_ptr<Scene>(new Scene(scene, engine, registry, audio));
  } catch (const BuildProblem& problem) {
    return fail(problem.message);
  }
}

Scene::Scene(const SceneTemplate& scene, Engine& engine, const ComponentRegistry& registry, AudioSystem& audio)
    : template_(scene) {
  objects_.reserve(scene.objects.size());
  byPath_.reserve(scene.objects.size());
  for (const ObjectDef& def : scene.objects) {
    // Needs parents to stand before their children, as placeObjects ensures: an object with parent
    // 0 finds objects_[0] already made. A negative index means a root.
    SceneObject* parent = def.parent >= 0 ? objects_[static_cast<std::size_t>(def.parent)].get() : nullptr;
    objects_.push_back(std::make_unique<SceneObject>(def, parent, audio));
    byPath_.emplace(objects_.back()->path(), objects_.back().get());
  }
  // Done before any component exists, so a factory or a bind that reads a text sees the translated
  // one.
  translate(engine.texts());

  // Create every component first, so fields may refer to components on
  // objects further down the file.
  struct Pending {
    SceneObject* object;
    const ComponentDef* def;
    Component* component;
  };
  std::vector<Pending> pending;
  for (auto& object : objects_) {
    for (const ComponentDef& c : object->def().components) {
      const ComponentRegistry::Factory* factory = registry.find(c.type);
      if (!factory) {
        throw BuildProblem{object->def().source + ": object " + inQuotes(object->path()) + ": no component type " +
                           inQuotes(c.type)};
      }
      components_.push_back((*factory)(ComponentContext{engine, *object}));
      // The object gets a plain pointer while components_ owns the component. Growing components_
      // moves the owners, not the components, so the pointer stays valid.
      object->components_.push_back(components_.back().get());
      pending.push_back({object.get(), &c, components_.back().get()});
    }
  }

  std::vector<std::unique_ptr<FieldBinder>> binders;
  // The binders are kept to the end because they hold the bindings their components asked for.
  // During a bind, components later in the list exist but are not bound yet.
  for (const Pending& p : pending) {
    binders.push_back(std::make_unique<FieldBinder>(*this, p.object->def(), *p.def, *p.component));
    p.component->bind(*binders.back());
    binders.back()->finish();
  }

  // A control's handler names are looked up among all of the scene's
  // components; a name two components publish would be a guess, so it fails.
  for (auto& object : objects_) {
    for (const std::string& name : object->def().tap) {
      TapBinding found;
      // The search goes on after a match so that a second publisher is noticed; two components of
      // the same type count as two.
      for (const auto& component : components_) {
        if (const HandlerEntry* entry = component->findHandler(name)) {
          if (found.handler) {
            throw BuildProblem{object->def().source + ": object " + inQuotes(object->path()) + ": handler " +
                               inQuotes(name) + " is published by more than one component"};
          }
          found = {component.get(), entry};
        }
      }
      if (!found.handler) {
        throw BuildProblem{object->def().source + ": object " + inQuotes(object->path()) +
                           ": no component of the scene has a handler " + inQuotes(name)};
      }
      object->taps_.push_back(found);
    }
  }
  for (auto& binder : binders) binder->checkBindings();
}

void Scene::translate(const Texts& texts) {
  for (auto& object : objects_) {
    const ObjectDef& def = object->def();
    // The fallback is the template's text, not the one now showing, and a text set at run time is
    // replaced. Using text_ unchecked relies on readObject refusing a textKey without a text.
    if (def.textKey) object->text_->setText(texts.get(*def.textKey, *def.text));
  }
}

// A vector does not promise the order in which it destroys its elements, hence the loop. If the
// constructor throws, this body does not run, but components_ is declared last and so still goes
// before objects_.
Scene::~Scene() {
  // Components go first, newest first, while the objects they point at live.
  while (!components_.empty()) components_.pop_back();
}

SceneObject* Scene::object(std::string_view path) {
  auto it = byPath_.find(path);
  return it == byPath_.end() ? nullptr : it->second;
}

const SceneObject* Scene::object(std::string_view path) const { return const_cast<Scene*>(this)->object(path); }

SceneObject* Scene::shownByName(std::string_view name) {
  // Objects with the right name that are hidden are passed over, so the result can change as
  // objects are shown and hidden.
  for (const auto& object : objects_) {
    if (object->name() == name && object->shownInTree()) return object.get();
  }
  return nullptr;
}

const SceneObject* Scene::shownByName(std::string_view name) const {
  return const_cast<Scene*>(this)->shownByName(name);
}

}  // namespace game
