// The game's language: the menu's switch changes every shown text at once
// and is kept for the next launch, a stored choice wins over the locale, and
// the texts the code draws (the adverts) follow too.
#include <algorithm>

#include <gtest/gtest.h>

#include "game/shell/scene_paths.h"
#include "platform/record_keys.h"
#include "support/game_fixture.h"

namespace game::testing {
namespace {

// The tests open real scenes through the fixture, run a few frames, and compare scene texts,
// language marks and painted texts with literal strings. The language comes in by three routes: a
// tap on one of the menu's two buttons, a preferences file written before the launch, or the
// fixture's locale. Closing and opening the menu again plays the part of a relaunch. Texts held by
// scene objects are read with text(), while those painted by code are looked for in the canvas's
// draw list.
class LanguageTest : public GameFixture {
 protected:
  void openMenu() {
    open(scenes::kMenu);
    frames(1);
  }
  // Gives the record as text, so an absent record (nullopt) can be told from a stored "en".
  std::optional<std::string> storedLanguage() { return prefs_->describe(records::kLanguage.name); }
  // Compares the whole text, so a label with a changing number in it can't be found this way.
  bool drawn(std::string_view text) {
    const DrawList& list = session_->canvas().draw();
    return std::any_of(list.commands().begin(), list.commands().end(),
                       [text](const DrawCommand& c) { return c.kind == DrawCommand::Kind::Text && c.text == text; });
  }
};

TEST_F(LanguageTest, TheMenuSwitchChangesTheShownTextsAndARelaunchKeepsTheChoice) {
  openMenu();
  EXPECT_EQ(text("Canvas/Easy"), "Easy");
  EXPECT_TRUE(shown("Canvas/EnglishMark"));
  EXPECT_FALSE(shown("Canvas/TurkishMark"));
  EXPECT_EQ(storedLanguage(), std::nullopt) << "nothing is written until the player chooses";

  ASSERT_EQ(tap("Canvas/Turkish"), Runtime::TapResult::Ok);
  EXPECT_EQ(text("Canvas/Easy"), "Kolay") << "the scene shown changes at once";
  EXPECT_EQ(text("Canvas/SoHard"), "\u00c7ok zor");
  EXPECT_EQ(text("Canvas/Tagline"), "Say\u0131lar\u0131 hedefte bulu\u015ftur");
  EXPECT_EQ(text("Canvas/Emblem7"), "14") << "numbers stay as they are";
  EXPECT_TRUE(shown("Canvas/TurkishMark"));
  EXPECT_FALSE(shown("Canvas/EnglishMark"));
  EXPECT_EQ(storedLanguage(), "tr");

  // The locale is left alone across the relaunch. The first launch, without a record, came up in
  // English, so Turkish can now come only from the stored "tr".
  close();
  openMenu();
  EXPECT_EQ(text("Canvas/Quit"), "\u00c7\u0131k\u0131\u015f") << "the relaunch starts in the chosen language";
  open(scenes::kEasy1);
  frames(1);
  EXPECT_EQ(text("Canvas/Title"), "Kolay 1");
  EXPECT_EQ(text("Canvas/Panel/ColumnA"), "A'ya");

  open(scenes::kMenu);
  frames(1);
  ASSERT_EQ(tap("Canvas/English"), Runtime::TapResult::Ok);
  EXPECT_EQ(text("Canvas/Quit"), "Quit");
  EXPECT_EQ(storedLanguage(), "en");
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(LanguageTest, AStoredChoiceWinsOverTheLocale) {
  struct Case {
    const char* name;
    std::optional<std::string> stored, locale;
    const char* easy;
    bool warned;
  } cases[] = {
      {"nothing asks: English", std::nullopt, std::nullopt, "Easy", false},
      {"the locale asks", std::nullopt, "tr", "Kolay", false},
      {"the stored choice wins", "en", "tr", "Easy", false},
      {"the stored choice alone", "tr", std::nullopt, "Kolay", false},
      {"a stored language the game lacks: the locale's", "fr", "tr", "Kolay", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    close();
    warnings.clear();
    // Emptied for each case, so that one without a stored choice can't pick up a record from the
    // case before. The file and the locale are both in place before the launch reads them.
    std::filesystem::remove_all(dir_ / "data");
    if (c.stored) dir_.write("data/prefs.json", "{\"tapsum.language\": \"" + *c.stored + "\"}\n");
    language = c.locale;
    openMenu();
    EXPECT_EQ(text("Canvas/Easy"), c.easy);
    // An ASSERT because warnings[0] is read next. For "fr" with locale "tr" the menu shows "Kolay"
    // and exactly one warning names the refused value.
    ASSERT_EQ(warnings.size(), c.warned ? 1u : 0u);
    if (c.warned) {
      EXPECT_NE(warnings[0].find("tapsum.language holds \"fr\""), std::string::npos) << warnings[0];
    }
  }
}

TEST_F(LanguageTest, TheAdvertsAndAWaitingHintSpeakTheLanguageToo) {
  language = "tr";
  // Long enough that the video is still loading after two frames, yet over within the 150 frames
  // that follow, so one run shows both the waiting text and a hint that can be tapped.
  adsConfig.latency = 2;
  open(scenes::kEasy1);
  frames(2);
  EXPECT_TRUE(drawn("Video ipucu: y\u00fckleniyor...")) << "the hint waits for its video";
  frames(150);
  EXPECT_TRUE(drawn("REKLAM")) << "the banner's badge";
  // Which advert the banner carries is not fixed here, so any of these four lines will do.
  EXPECT_TRUE(drawn("Tan\u0131t\u0131m \u2014 Kolay serini s\u00fcrd\u00fcr") ||
              drawn("Tan\u0131t\u0131m \u2014 Zor: on alt\u0131 say\u0131yla h\u00fcnerini g\u00f6ster") ||
              drawn("Tan\u0131t\u0131m \u2014 \u00c7ok zor: be\u015f kutu ve bir b\u00f6lme") ||
              drawn("Tan\u0131t\u0131m \u2014 Orta: 29'a kadar say\u0131lar"))
      << "the banner's line";
  ASSERT_EQ(tap("Canvas/Hint1Panel/Hint1"), Runtime::TapResult::Ok);
  EXPECT_TRUE(drawn("\u00d6d\u00fcll\u00fc video"));
  // The seconds left vary, so only the words before and after the number are matched.
  EXPECT_TRUE(std::any_of(session_->canvas().list().commands().begin(), session_->canvas().list().commands().end(),
                          [](const DrawCommand& c) {
                            return c.text.starts_with("\u00d6d\u00fcle ") && c.text.ends_with(" sn");
                          }))
      << "the countdown with its number in place";
}

}  // namespace
}  // namespace game::testing
