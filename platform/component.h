#pragma once
// A component is one scene role of the game: the engine creates it with its
// scene, lets it read its scene-assigned fields, calls start once and update
// every frame, calls its handlers by name, and destroys it with the scene.
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

namespace game {

class Engine;
class GameObject;
class SceneBinder;
class Texts;
class Component;
struct Description;

// One handler a component publishes by name. `arg` lets one function serve a
// family of handlers (the pick handlers of a board, for example).
struct HandlerEntry {
  std::string_view name;
  void (*call)(Component& self, int arg);
  int arg = 0;
};
using HandlerTable = std::span<const HandlerEntry>;

// Why a control cannot take a tap yet: what it shows in place of its text
// meanwhile, and what a refused tap is told.
struct Wait {
  std::string_view label;
  std::string_view reason;
};

// The entry publishing member function `Method` of a component class under
// `name`; a method taking an int is handed `arg`. A class's handlers() returns
// a static array of these:
//   static constexpr HandlerEntry table[] = {publish<&MenuController::Easy>("Easy")};
template <auto Method>
constexpr HandlerEntry publish(std::string_view name, int arg = 0);

// What the runtime hands a component it creates.
struct ComponentContext {
  Engine& engine;
  GameObject& object;
};

class Component {
 public:
  explicit Component(const ComponentContext& context) : engine_(&context.engine), object_(&context.object) {}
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
  // Set while this component's handler `handler` waits for something still
  // on its way: its controls say so and take no tap until it has come.
  virtual std::optional<Wait> waiting(const HandlerEntry& handler) const {
    (void)handler;
    return std::nullopt;
  }
  // Adds what this component knows a player who cannot see the canvas
  // needs: names for its controls, its state, what it last announced.
  virtual void describe(Description& out) const { (void)out; }

  Engine& engine() { return *engine_; }
  // The texts in the player's language, for what even a const member says.
  const Texts& texts() const;
  GameObject& object() { return *object_; }
  const GameObject& object() const { return *object_; }

  // The handler of this component published under `name`, or null.
  const HandlerEntry* findHandler(std::string_view name) const;

 private:
  Engine* engine_;
  GameObject* object_;
};

namespace detail {
template <typename Method>
struct MethodClass;
template <typename C>
struct MethodClass<void (C::*)()> {
  using type = C;
};
template <typename C>
struct MethodClass<void (C::*)(int)> {
  using type = C;
};
}  // namespace detail

template <auto Method>
constexpr HandlerEntry publish(std::string_view name, int arg) {
  using C = typename detail::MethodClass<decltype(Method)>::type;
  static_assert(std::is_base_of_v<Component, C>, "handlers are member functions of a component");
  return {name,
          [](Component& self, int a) {
            if constexpr (std::is_invocable_v<decltype(Method), C&, int>) {
              (static_cast<C&>(self).*Method)(a);
            } else {
              (void)a;
              (static_cast<C&>(self).*Method)();
            }
          },
          arg};
}

}  // namespace game
