/*
 * Writes its starts, updates and handler calls as lines in one log shared by all probes, so a test
 * can check their order across objects. Scene fields read in bind() choose what else a probe does,
 * such as loading a scene on update or counting its starts in the records. registerProbes makes
 * both components known under the names scenes use.
 */
#pragma once
// A small component for runtime tests: records what the engine does to it.
#include <optional>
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
    // Without a label the object's own name marks the log lines, which tells probes on different
    // objects apart.
    label = b.string("label").value_or(std::string(object().name()));
    if (auto n = b.integer("count")) count = *n;
    if (auto path = b.string("expectText")) b.expectShownText(*path);
    countOnStart = b.string("countOnStart").value_or("");
  }
  void start() override {
    log().push_back(label + ".start");
    // Kept in the records and not in a member, so the count does not depend on this probe living
    // on.
    if (!countOnStart.empty()) engine().prefs().setInt(countOnStart, engine().prefs().getInt(countOnStart) + 1);
  }
  void update() override {
    log().push_back(label + ".update");
    if (!loadOnUpdate.empty()) engine().loadScene(loadOnUpdate);
  }
  HandlerTable handlers() const override {
    static constexpr HandlerEntry table[] = {
        publish<&Probe::poke>("poke"),
        publish<&Probe::later>("later"),
        publish<&Probe::laterUnknown>("laterUnknown"),
        publish<&Probe::leave>("leave"),
    };
    return table;
  }

  // Only "poke" can be held back, and only while a test has set pokeWaits; the other handlers
  // report no wait.
  std::optional<Wait> waiting(const HandlerEntry& handler) const override {
    if (pokeWaits && handler.name == "poke") return Wait{.label = "wait", .reason = "poke waits"};
    return std::nullopt;
  }

  void poke() { note("poke"); }
  void later() { engine().invokeLater(*this, "poke", 1.5); }
  // "pokee" is misspelt on purpose: the table has no such handler, so this asks for a delayed call
  // to an unknown name.
  void laterUnknown() { engine().invokeLater(*this, "pokee", 1.5); }
  void leave() {
    note("leave");
    engine().loadScene("Scenes/Second");
  }

  // The count shows which bound value the handler saw: label "a" with count 3 logs "a.poke@3".
  void note(const std::string& what) { log().push_back(label + "." + what + "@" + std::to_string(count)); }
  // Static, so entries outlive the probes and their scenes; a test that needs an empty log clears
  // it first.
  static std::vector<std::string>& log() {
    static std::vector<std::string> entries;
    return entries;
  }

  GameObject* target = nullptr;
  std::string loadOnUpdate;
  std::string countOnStart;  // a record the start adds one to
  bool pokeWaits = false;
  std::string label;
  int count = 0;
};

// A second component publishing "poke", to make a handler name ambiguous.
class OtherPoker final : public Component {
 public:
  using Component::Component;
  HandlerTable handlers() const override {
    static constexpr HandlerEntry table[] = {publish<&OtherPoker::poke>("poke")};
    return table;
  }
  void poke() {}
};

inline void registerProbes(ComponentRegistry& r) {
  r.add<Probe>("Probe");
  r.add<OtherPoker>("OtherPoker");
}

}  // namespace game::testing
