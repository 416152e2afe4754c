#pragma once
// A component is one scene role of the game: the engine creates it with its
// scene, lets it read its scene-assigned fields, calls start once and update
// every frame, calls its handlers by name, and destroys it with the scene.
#include <span>
#include <string_view>

namespace game {

class Engine;
class GameObject;
class SceneBinder;
class Component;

// One handler a component publishes by name. `arg` lets one function serve a
// family of handlers (the pick handlers of a board, for example).
struct HandlerEntry {
  std::string_view name;
  void (*call)(Component& self, int arg);
  int arg = 0;
};
using HandlerTable = std::span<const HandlerEntry>;

// What the runtime hands a component it creates.
struct ComponentContext {
  Engine& engine;
  GameObject& object;
};

class Component {
 public:
  explicit Component(const ComponentContext& context)
      : engine_(&context.engine), object_(&context.object) {}
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // Reads scene-assigned fields and declares what the component will look up
  // later, so a scene that breaks the contract is rejected at load. May be
  // called on a trial copy of the scene that never starts.
  virtual void bind(SceneBinder& binder) { (void)binder; }
  virtual void start() {}
  virtual void update() {}
  // False for components that only carry data and need no per-frame call.
  virtual bool wantsUpdate() const { return true; }
  virtual HandlerTable handlers() const { return {}; }

  Engine& engine() const { return *engine_; }
  GameObject& object() const { return *object_; }

  // The handler of this component published under `name`, or null.
  const HandlerEntry* findHandler(std::string_view name) const;

 private:
  Engine* engine_;
  GameObject* object_;
};

}  // namespace game
