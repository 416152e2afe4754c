/*
 * Switches the game's language, records the choice and marks the language in use.
 */
#include "game/shell/language_switch.h"

#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/record_keys.h"
#include "platform/scene_binder.h"
#include "platform/texts.h"
#include "platform/ui.h"

namespace game {

HandlerTable LanguageSwitch::handlers() const {
  static constexpr HandlerEntry table[] = {
      publish<&LanguageSwitch::English>("English"),
      publish<&LanguageSwitch::Turkish>("Turkish"),
  };
  return table;
}

void LanguageSwitch::bind(SceneBinder& binder) {
  enmark = binder.object("enmark", false);
  trmark = binder.object("trmark", false);
}

void LanguageSwitch::English() { choose("en"); }
void LanguageSwitch::Turkish() { choose("tr"); }

// A refused code returns before the record or the marks change, so only a code the engine accepted
// is written here.
void LanguageSwitch::choose(std::string_view code) {
  if (!engine().chooseLanguage(code)) return;
  engine().prefs().setText(records::kLanguage.name, code);
  showMarks();
}

// Reads the language back from the engine, so the marks are right at start too, before any choice;
// a language other than these two hides both.
void LanguageSwitch::showMarks() {
  const std::string_view language = engine().texts().language();
  if (enmark) enmark->setShown(language == "en");
  if (trmark) trmark->setShown(language == "tr");
}

}  // namespace game
