#pragma once
// A small component for runtime tests: records what the engine does to it.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/component_registry.h"
#include "platform/engine.h"
#include "platform/scene_binder.h"
#include "platform/ui.h"

namespace game::testing {

class Probe final : public Component {
 public:
  explicit Probe(const ComponentContext& c) : Component(c) {}

  void bind(SceneBinder& b) override {
    target = b.object("target", false);
    loadOnUpdate = b.string("loadOnUpdate").value_or("");
    label = b.string("label").value_or(std::string(object().name()));
    if (auto n = b.integer("count")) count = *n;
    if (auto path = b.string("expectText")) b.expectShownText(*path);
    countOnStart = b.string("countOnStart").value_or("");
  }
  void start() override {
    log().push_back(label + ".start");
    if (!countOnStart.empty()) engine().prefs().setInt(countOnStart, engine().prefs().getInt(countOnStart) + 1);
  }
  void update() override {
    log().push_back(label + ".update");
    if (!loadOnUpdate.empty()) engine().loadScene(loadOnUpdate);
  }
  HandlerTable handlers() const override {
    static const HandlerEntry table[] = {
        {"poke", [](Component& c, int) { static_cast<Probe&>(c).note("poke"); }},
        {"later", [](Component& c, int) { static_cast<Probe&>(c).engine().invokeLater(c, "poke", 1.5); }},
        {"laterUnknown", [](Component& c, int) { c.engine().invokeLater(c, "pokee", 1.5); }},
        {"leave", [](Component& c, int) {
           auto& p = static_cast<Probe&>(c);
           p.note("leave");
           p.engine().loadScene("Scenes/Second");
         }},
    };
    return table;
  }

  void note(const std::string& what) { log().push_back(label + "." + what + "@" + std::to_string(count)); }
  static std::vector<std::string>& log() {
    static std::vector<std::string> entries;
    return entries;
  }

  GameObject* target = nullptr;
  std::string loadOnUpdate;
  std::string countOnStart;  // a record the start adds one to
  std::string label;
  int count = 0;
};

// A second component publishing "poke", to make a handler name ambiguous.
class OtherPoker final : public Component {
 public:
  using Component::Component;
  HandlerTable handlers() const override {
    static const HandlerEntry table[] = {{"poke", [](Component&, int) {}}};
    return table;
  }
};

inline void registerProbes(ComponentRegistry& r) {
  r.add<Probe>("Probe");
  r.add<OtherPoker>("OtherPoker");
}

}  // namespace game::testing
