// The catalogues of shown texts: which language a locale or a browser asks
// for, what a broken catalogue says, that a missing translation shows the
// English, and that the game's catalogues hold exactly the keys the scenes
// and the code use.
#include <algorithm>
#include <map>
#include <set>
#include <span>

#include <gtest/gtest.h>

#include "engine/folder_scene_source.h"
#include "engine/scene_catalogue.h"
#include "platform/spoken_texts.h"
#include "platform/text_keys.h"
#include "support/temp_dir.h"
#include "text/text_catalogue.h"

namespace game::testing {
namespace {

// The settings are asked in the order LC_ALL, LC_MESSAGES, LANG, and the first one that is neither
// null nor empty decides alone. A deciding value the game has no texts for gives English without
// asking the next: LC_ALL "C" over two Turkish settings is English. The language code must match
// as a whole, so "tra" is not "tr", while a country, an encoding or a modifier after it is
// ignored.
TEST(TextLanguage, TheLocaleFollowsPosixPrecedence) {
  struct Case {
    const char* name;
    const char *lcAll, *lcMessages, *lang;
    std::string_view expected;
  } cases[] = {
      {"nothing set", nullptr, nullptr, nullptr, kEnglish},
      {"LANG Turkish", nullptr, nullptr, "tr_TR.UTF-8", kTurkish},
      {"bare code", nullptr, nullptr, "tr", kTurkish},
      {"modifier", nullptr, nullptr, "tr_TR@latin", kTurkish},
      {"upper case", nullptr, nullptr, "TR_TR", kTurkish},
      {"C", nullptr, nullptr, "C", kEnglish},
      {"POSIX", nullptr, nullptr, "POSIX", kEnglish},
      {"C.UTF-8 is not Turkish", nullptr, nullptr, "C.UTF-8", kEnglish},
      {"a language the game lacks", nullptr, nullptr, "de_DE.UTF-8", kEnglish},
      {"LC_MESSAGES over LANG", nullptr, "tr_TR.UTF-8", "en_GB.UTF-8", kTurkish},
      {"LC_MESSAGES English over LANG", nullptr, "en_US.UTF-8", "tr_TR.UTF-8", kEnglish},
      {"LC_ALL over both", "C", "tr_TR.UTF-8", "tr_TR.UTF-8", kEnglish},
      {"LC_ALL Turkish", "tr_TR.UTF-8", "en_US.UTF-8", "C", kTurkish},
      {"empty counts as unset", "", "", "tr_TR.UTF-8", kTurkish},
      {"a Turkish-looking word is not Turkish", nullptr, nullptr, "tra", kEnglish},
  };
  // EXPECT rather than ASSERT, so a failing row is named by its label and the rows after it still
  // run.
  for (const Case& c : cases) {
    EXPECT_EQ(languageOfLocale(c.lcAll, c.lcMessages, c.lang), c.expected) << c.name;
  }
}

// The tags are a comma-separated list in order of preference. "de-DE,tr-TR,en" passes over German
// and stops at Turkish, "en-US,tr" stops at English at once, and "de-DE,fr" runs out and falls
// back to English. Spaces, letter case and empty entries do not disturb the search.
TEST(TextLanguage, TheBrowserGivesItsFirstLanguageTheGameHas) {
  struct Case {
    std::string_view tags, expected;
  } cases[] = {
      {"", kEnglish},         {"tr-TR", kTurkish},          {"tr", kTurkish},
      {"en-US,tr", kEnglish}, {"de-DE,tr-TR,en", kTurkish}, {"de, TR-tr", kTurkish},
      {"de-DE,fr", kEnglish}, {",,tr", kTurkish},
  };
  for (const Case& c : cases) EXPECT_EQ(languageOfBrowser(c.tags), c.expected) << "\"" << c.tags << "\"";
}

TEST(TextCatalogue, AMissingTranslationShowsTheEnglishAndAnUnknownKeyItsFallback) {
  TextCatalogue texts;
  ASSERT_TRUE(texts.parse("en", R"({"a": "One", "b": "Two"})", "en.json"));
  ASSERT_TRUE(texts.parse("tr", R"({"a": "Bir"})", "tr.json"));
  // The second argument is what get() returns when neither the chosen language nor English has the
  // key, so a "?" here would mean that the lookup had failed.
  EXPECT_EQ(texts.get("a", "?"), "One") << "English until a language is chosen";
  EXPECT_TRUE(texts.choose("tr"));
  EXPECT_EQ(texts.language(), "tr");
  EXPECT_EQ(texts.get("a", "?"), "Bir");
  EXPECT_EQ(texts.get("b", "?"), "Two") << "tr has no \"b\"";
  EXPECT_EQ(texts.get("c", "Three"), "Three") << "no catalogue has \"c\"";
  EXPECT_FALSE(texts.choose("fr"));
  EXPECT_EQ(texts.language(), "tr") << "a language the game lacks changes nothing";
}

TEST(TextCatalogue, ABrokenCatalogueIsRefusedNamingTheFileAndTheKey) {
  struct Case {
    const char* name;
    std::string_view text;
    const char* expected;  // part of the message
  } cases[] = {
      {"not JSON", "{\"a\": ", "tr.json: not valid JSON"},
      {"a list", "[\"a\"]", "tr.json: must be a JSON object from text keys to texts"},
      {"a number", "{\"menu.easy\": 3}", "tr.json: \"menu.easy\" must be a text that is not empty"},
      {"an empty text", "{\"menu.easy\": \"\"}", "tr.json: \"menu.easy\" must be a text that is not empty"},
      {"an empty key", "{\"\": \"Kolay\"}", "tr.json: a text key is empty"},
      {"a NUL byte", std::string_view("{\"a\": \"b\"}\0x", 12), "tr.json: not valid JSON (a NUL byte at"},
  };
  for (const Case& c : cases) {
    // A new folder for each row, removed at the end of the iteration, so no row can read the
    // catalogue of the row before.
    TempDir dir;
    // write() puts out the whole length of the view. The NUL row gives its length by hand, 10
    // characters of JSON plus the NUL and the "x" making 12, because a plain literal would end at
    // the NUL and leave valid JSON.
    dir.write("Text/tr.json", c.text);
    Result<TextCatalogue> read = TextCatalogue::read(FolderSceneSource(dir.path()));
    ASSERT_FALSE(read) << c.name;
    EXPECT_NE(read.error().find(c.expected), std::string::npos) << c.name << ": " << read.error();
  }
}

// The folder is empty, yet read() succeeds and Turkish can still be chosen. The text then comes
// from the English that the key itself carries.
TEST(TextCatalogue, WithoutCataloguesEveryTextIsItsEnglish) {
  TempDir dir;
  Result<TextCatalogue> read = TextCatalogue::read(FolderSceneSource(dir.path()));
  ASSERT_TRUE(read) << read.error();
  EXPECT_TRUE(read->choose("tr"));
  EXPECT_EQ(read->get(texts::kAdRewardEarned), "Reward earned!");
}

// The English of every key the game uses: the scenes' own texts and the code's.
std::map<std::string, std::string> usedKeys() {
  std::map<std::string, std::string> used;
  SceneCatalogue scenes(TAPSUM_SCENES_DIR);
  for (const std::string& path : scenes.scenePaths()) {
    Result<const SceneTemplate*> scene = scenes.get(path);
    EXPECT_TRUE(scene) << scene.error();
    // A scene that fails to load is reported above and skipped, so the remaining scenes still add
    // their keys.
    if (!scene) continue;
    for (const ObjectDef& o : (*scene)->objects) {
      if (!o.textKey) continue;
      // emplace() leaves an existing entry alone and returns it, so the next check compares this
      // text with the first one seen under the key. Two objects may share a key as long as their
      // English is the same.
      auto [it, added] = used.emplace(*o.textKey, *o.text);
      EXPECT_EQ(it->second, *o.text) << "two scene texts share the key " << *o.textKey << " (" << o.source << ")";
    }
  }
  // The code's keys are held to a stricter rule than the scenes': each must be new to the map, so
  // sharing a key fails even when the English agrees.
  for (std::span<const TextKey> keys :
       {std::span<const TextKey>(texts::kAll), std::span<const TextKey>(spoken::kAll)}) {
    for (const TextKey& k : keys) {
      EXPECT_TRUE(used.emplace(k.key, k.english).second) << "the code and a scene share the key " << k.key;
    }
  }
  return used;
}

// Counts how often `part` occurs, searching on from one character after each hit. "{n}" and "{}"
// cannot match at the same place, so the two kinds of placeholder are counted apart.
std::size_t count(std::string_view text, std::string_view part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Compares in both directions: each used key must be in each language's catalogue, and each key of
// a catalogue must be in use. Adding or dropping a text therefore means changing the catalogues
// along with it.
TEST(GameTexts, EveryCatalogueHoldsExactlyTheKeysTheScenesAndTheCodeUse) {
  Result<TextCatalogue> catalogue = TextCatalogue::read(FolderSceneSource(TAPSUM_SCENES_DIR));
  ASSERT_TRUE(catalogue) << catalogue.error();
  const std::map<std::string, std::string> used = usedKeys();
  ASSERT_FALSE(used.empty());
  for (std::string_view code : kLanguages) {
    SCOPED_TRACE("scenes/Text/" + std::string(code) + ".json");
    std::vector<std::string> keys = catalogue->keys(code);
    std::set<std::string> have(keys.begin(), keys.end());
    for (const auto& [key, english] : used) {
      EXPECT_TRUE(have.count(key)) << "misses the key " << key << " (\"" << english << "\")";
      std::optional<std::string_view> text = catalogue->find(code, key);
      // The missing key was already reported, and there is no text to check the placeholders of.
      if (!text) continue;
      // A number or a phrase's value the code puts in needs its place in
      // every language.
      EXPECT_EQ(count(*text, "{n}"), count(english, "{n}")) << key << ": \"" << *text << "\"";
      EXPECT_EQ(count(*text, "{}"), count(english, "{}")) << key << ": \"" << *text << "\"";
      // The English catalogue must repeat the scene's or code's wording exactly. For another
      // language only the presence of the key and its placeholders can be compared.
      if (code == kEnglish) {
        EXPECT_EQ(*text, english) << key << ": the English differs from the scene's or code's";
      }
    }
    for (const std::string& key : keys) EXPECT_TRUE(used.count(key)) << "has the key " << key << ", which nothing uses";
  }
}

}  // namespace
}  // namespace game::testing
