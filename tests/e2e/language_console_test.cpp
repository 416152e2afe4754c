// The real binary speaks the locale's language: Turkish under a Turkish
// LANG, English under C or POSIX and wherever LC_ALL says so, and the
// menu's choice is kept in the data folder for the next launch.
#include <gtest/gtest.h>

#include "support/run_game.h"

namespace game::testing {
namespace {

// Runs the game under exactly these locale variables.
std::vector<std::string> locale(std::vector<std::string> variables) {
  // Each -u removes a variable that the shell running the tests may have set, so it cannot change
  // the result. The options must stand before the assignments, as env reads them first: {"LANG=C"}
  // gives env -u LC_ALL -u LC_MESSAGES -u LANG LANG=C, and the game's command follows. An empty
  // list leaves all three unset.
  std::vector<std::string> launcher = {"env", "-u", "LC_ALL", "-u", "LC_MESSAGES", "-u", "LANG"};
  launcher.insert(launcher.end(), variables.begin(), variables.end());
  return launcher;
}

// The first frame leaves the splash and the second starts the menu, whose texts are then read.
const std::vector<Step> kMenuTexts = {"frames 2", "text Canvas/Easy", "text Canvas/Tagline"};

TEST(LanguageEndToEnd, TheLocaleChoosesTheLanguage) {
  // The last two cases set two variables that disagree: LC_ALL wins over LANG, and LC_MESSAGES
  // wins over LANG too. With none set the game speaks English.
  struct Case {
    std::vector<std::string> variables;
    const char *easy, *tagline;
  } cases[] = {
      {{"LANG=tr_TR.UTF-8"}, "ok Kolay", "ok Say\u0131lar\u0131 hedefte bulu\u015ftur"},
      {{}, "ok Easy", "ok Make the numbers meet the target"},
      {{"LANG=C"}, "ok Easy", "ok Make the numbers meet the target"},
      {{"LANG=POSIX"}, "ok Easy", "ok Make the numbers meet the target"},
      {{"LANG=tr_TR.UTF-8", "LC_ALL=C"}, "ok Easy", "ok Make the numbers meet the target"},
      {{"LANG=en_US.UTF-8", "LC_MESSAGES=tr_TR.UTF-8"}, "ok Kolay", "ok Say\u0131lar\u0131 hedefte bulu\u015ftur"},
  };
  for (const Case& c : cases) {
    // Each case gets a new folder, because a language kept in an old one would win over the locale
    // under test.
    TempDir data;
    ScriptRun run = runScript({"--data-dir", data.path().string()}, kMenuTexts, locale(c.variables));
    SCOPED_TRACE(::testing::PrintToString(c.variables));
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    expectAnswers(run, {{"text Canvas/Easy", c.easy}, {"text Canvas/Tagline", c.tagline}});
  }
}

TEST(LanguageEndToEnd, TheMenuChoiceOutlivesTheProcessAndWinsOverTheLocale) {
  TempDir data;
  // The locale is English, so Turkish can come only from the tap. The Quit text is read with no
  // frame after the tap, so the menu must change its texts at once.
  ScriptRun first = runScript({"--data-dir", data.path().string()},
                              {"frames 2", "tap Canvas/Turkish", "text Canvas/Quit", "pref tapsum.language"},
                              locale({"LANG=en_GB.UTF-8"}));
  EXPECT_EQ(first.exitCode, 0) << first.errors;
  expectAnswers(first, {{"text Canvas/Quit", "ok \u00c7\u0131k\u0131\u015f"}, {"pref tapsum.language", "ok tr"}});

  // A new process under the same English locale starts straight in a level. The kept choice must
  // hold there too, without the menu being opened first.
  ScriptRun second = runScript({"--data-dir", data.path().string(), "--scene", "Scenes/EasyScene"},
                               {"frames 1", "text Canvas/Title", "text Canvas/ScoreTitle", "text Canvas/MenuButton"},
                               locale({"LANG=en_GB.UTF-8"}));
  EXPECT_EQ(second.exitCode, 0) << second.errors;
  expectAnswers(second, {{"text Canvas/Title", "ok Kolay 1"},
                         {"text Canvas/ScoreTitle", "ok Puan"},
                         {"text Canvas/MenuButton", "ok \u2039 Men\u00fc"}});
  EXPECT_EQ(second.errors, "");
}

}  // namespace
}  // namespace game::testing
