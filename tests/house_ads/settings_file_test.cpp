// settings.json: the three ad unit ids of our house network, checked at
// start. Every bad id or setting is refused with one line that names the
// file, the setting and what is wrong.
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "house_ads/ad_unit_id.h"
#include "house_ads/settings_file.h"
#include "support/run_game.h"
#include "support/temp_dir.h"

namespace game::testing {
namespace {

using nlohmann::json;

// An id is 38 characters: the 11 of the prefix, these 16 digits, the slash and a 10-digit unit.
// The message lengths in the table below follow from that sum.
const std::string kAccount = "4417203958126630";

json goodSettings() {
  return {{"bannerId", "tapsum-hse-" + kAccount + "/1000000001"},
          {"videoId", "tapsum-hse-" + kAccount + "/1000000002"},
          {"interstitialId", "tapsum-hse-" + kAccount + "/1000000003"}};
}

TEST(SettingsFile, TheShippedSettingsAreOursAndWellFormed) {
  Result<SettingsFile> read = readSettingsFile(std::filesystem::path(TAPSUM_SCENES_DIR) / "settings.json");
  ASSERT_TRUE(read.ok()) << read.error();
  const SettingsFile& s = *read;
  for (const std::string* id : {&s.game.bannerId, &s.game.videoId, &s.game.interstitialId}) {
    EXPECT_EQ(id->size(), 38u) << *id;
    EXPECT_EQ(id->substr(0, 11), "tapsum-hse-") << *id;
    Result<void> checked = checkAdUnitId(*id);
    EXPECT_TRUE(checked.ok()) << *id << ": " << checked.error();
  }
  EXPECT_EQ(s.houseAds.fill, HouseAdsConfig::Fill::Fill);
  EXPECT_DOUBLE_EQ(s.houseAds.answerAfter(), 1.0) << "by default a request fills after about a second";
}

// change turns the good settings into a bad document, and message need only occur somewhere in the
// error, so a case may give just the part that matters.
struct BadCase {
  const char* name;
  std::function<void(json&)> change;
  const char* message;
};

void PrintTo(const BadCase& c, std::ostream* out) { *out << c.name; }

// The lambda outlives this call, so it copies value. Of key it copies only the pointer, so key
// must be a string literal or something else that lives as long as the table.
std::function<void(json&)> set(const char* key, const json& value) {
  return [key, value](json& s) { s[key] = value; };
}

// The bad ids are built to reach the check they are meant for. other-net-x has 11 characters like
// the real prefix, and the ids with a letter, a sign or a dash in place of a digit or slash stay
// at 38, so the length check lets them through. ShortUnit has nine unit digits: 11 + 16 + 1 + 9 =
// 37. bannerID is added beside the intact bannerId, so the unknown key is the only fault.
const BadCase kBadCases[] = {
    {"Missing", [](json& s) { s.erase("videoId"); }, "setting \"videoId\" is missing"},
    {"NotText", set("bannerId", 12), "setting \"bannerId\" must be a text"},
    {"Empty", set("interstitialId", ""), "setting \"interstitialId\" \"\" is empty"},
    {"AnotherNetworksPrefix", set("bannerId", "other-net-x" + kAccount + "/1000000001"),
     "setting \"bannerId\" \"other-net-x4417203958126630/1000000001\" must start with \"tapsum-hse-\""},
    {"PrefixOnly", set("videoId", "tapsum-hse-"), "must be 38 characters long, not 11"},
    {"ShortUnit", set("videoId", "tapsum-hse-" + kAccount + "/100000002"), "must be 38 characters long, not 37"},
    {"TrailingSpace", set("videoId", "tapsum-hse-" + kAccount + "/1000000002 "), "must be 38 characters long, not 39"},
    {"LetterInAccount", set("bannerId", "tapsum-hse-44172039581266X0/1000000001"),
     "must have a 16-digit account number after \"tapsum-hse-\""},
    {"SignInAccount", set("bannerId", "tapsum-hse-+417203958126630/1000000001"), "must have a 16-digit account number"},
    {"NoSlash", set("interstitialId", "tapsum-hse-" + kAccount + "-1000000003"),
     "setting \"interstitialId\" \"tapsum-hse-4417203958126630-1000000003\" must have \"/\" after the account number"},
    {"LetterInUnit", set("interstitialId", "tapsum-hse-" + kAccount + "/10000000O3"),
     "must end in a 10-digit unit number"},
    {"AnotherAccount", set("videoId", "tapsum-hse-4417203958126631/1000000002"),
     "setting \"videoId\" has the account number 4417203958126631, but bannerId has 4417203958126630"},
    {"SameUnitTwice", set("interstitialId", "tapsum-hse-" + kAccount + "/1000000001"),
     "must name three different units"},
    {"UnknownSetting", set("bannerID", "x"), "unknown setting \"bannerID\""},
    {"BadFill",
     [](json& s) {
       s["houseAds"] = {{"fill", "sometimes"}};
     },
     "setting \"houseAds.fill\" must be \"fill\", \"nofill\" or \"slow\""},
    {"NegativeLatency",
     [](json& s) {
       s["houseAds"] = {{"latency", -1}};
     },
     "setting \"houseAds.latency\" must be a number of seconds from 0 to 3600"},
    {"LatencyAsText",
     [](json& s) {
       s["houseAds"] = {{"latency", "1"}};
     },
     "setting \"houseAds.latency\" must be"},
    {"UnknownHouseSetting",
     [](json& s) {
       // A misspelt key is refused instead of ignored; otherwise the file would seem to work while
       // the fill mode kept its default.
       s["houseAds"] = {{"fil", "fill"}};
     },
     "unknown setting \"houseAds.fil\""},
    {"NotAnObject",
     [](json& s) {
       // s is a reference to the whole document, so this replaces the root and not one setting.
       s = json::array({1, 2});
     },
     "must be a JSON object of settings"},
    {"AdTagsNotAnObject", set("adTags", "http://ads.test/tag"), "setting \"adTags.\" must be a JSON object"},
    {"AdTagNotHttp",
     [](json& s) {
       s["adTags"] = {{"video", "ftp://ads.test/tag.xml"}};
     },
     "setting \"adTags.video\" \"ftp://ads.test/tag.xml\" is not an http or https URL"},
    {"AdTagWithoutHost",
     [](json& s) {
       // Nothing stands between the two slashes and the next one, so the scheme is right but the
       // host is empty.
       s["adTags"] = {{"banner", "https:///tag.xml"}};
     },
     "setting \"adTags.banner\" \"https:///tag.xml\" is not an http or https URL"},
    {"AdTagWithSpace",
     [](json& s) {
       s["adTags"] = {{"interstitial", "http://ads.test/a tag"}};
     },
     "is not an http or https URL"},
    {"AdTagNotText",
     [](json& s) {
       s["adTags"] = {{"video", 5}};
     },
     "setting \"adTags.video\" must be a text (an ad tag URL)"},
    {"UnknownAdTag",
     [](json& s) {
       s["adTags"] = {{"rewarded", "http://ads.test/x"}};
     },
     "unknown setting \"adTags.rewarded\" (known: banner, video, interstitial, timeoutSeconds)"},
    {"AdTagTimeoutZero",
     [](json& s) {
       // Zero is outside this range, unlike the latency, where 0 is allowed and only negative
       // numbers and those above 3600 are refused.
       s["adTags"] = {{"timeoutSeconds", 0}};
     },
     "setting \"adTags.timeoutSeconds\" must be a number of seconds above 0, at most 60"},
};

class BadSettings : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadSettings, AreRefusedWithOneLineNamingTheSettingAndTheFault) {
  json s = goodSettings();
  {
    // Parsing the unchanged settings first proves that a refusal further down comes from the
    // change. The path is only a name for the messages; the text comes from s.dump().
    Result<SettingsFile> good = parseSettings(s.dump(), "scenes/settings.json");
    ASSERT_TRUE(good.ok()) << good.error();
  }
  GetParam().change(s);
  Result<SettingsFile> bad = parseSettings(s.dump(), "scenes/settings.json");
  ASSERT_FALSE(bad.ok()) << "accepted";
  const std::string& message = bad.error();
  // Searching backwards from position 0 can only match at the very start, so this tests for a
  // prefix without scanning the rest.
  EXPECT_EQ(message.rfind("scenes/settings.json: ", 0), 0u) << message;
  EXPECT_NE(message.find(GetParam().message), std::string::npos) << message;
  EXPECT_EQ(message.find('\n'), std::string::npos) << message;
}

// Texts no JSON object can be dumped to, and a valid one with more after it
// (the parser would stop at the NUL byte and ignore the rest).
TEST(SettingsFile, TextThatIsNotJsonIsRefusedWithOneLine) {
  // The NUL is added as a string of length one, since a literal converted as a C string would end
  // at it. The part before it is valid alone, so a reader that stopped there would accept the
  // text.
  const std::string afterNul = goodSettings().dump() + std::string(1, '\0') + R"({"bannerId": 5, garbage)";
  // 1e400 is well-formed but larger than a double can hold, and is reported with the same words as
  // a syntax error.
  for (const std::string& text :
       {std::string(R"({"bannerId": "x",})"), std::string(R"({"houseAds": {"latency": 1e400}})"),
        goodSettings().dump() + " {}", afterNul}) {
    SCOPED_TRACE(text);
    Result<SettingsFile> bad = parseSettings(text, "scenes/settings.json");
    ASSERT_FALSE(bad.ok()) << "accepted";
    EXPECT_EQ(bad.error().rfind("scenes/settings.json: not valid JSON", 0), 0u) << bad.error();
    EXPECT_EQ(bad.error().find('\n'), std::string::npos) << bad.error();
  }
}

// GoogleTest appends this to the test's name, so the names in the table must be unique and hold
// only letters, digits and underscores.
std::string badName(const ::testing::TestParamInfo<BadCase>& info) { return info.param.name; }
INSTANTIATE_TEST_SUITE_P(Table, BadSettings, ::testing::ValuesIn(kBadCases), badName);

TEST(SettingsFile, TheHouseNetworkCanBeTunedInTheFile) {
  json s = goodSettings();
  // The latency given here wins over the one of the slow mode, so answerAfter() is 2.5. A length
  // of 0 for the video is accepted.
  s["houseAds"] = {{"fill", "slow"}, {"latency", 2.5}, {"videoSeconds", 0}, {"interstitialSeconds", 1}};
  Result<SettingsFile> read = parseSettings(s.dump(), "settings.json");
  ASSERT_TRUE(read.ok()) << read.error();
  const SettingsFile& parsed = *read;
  EXPECT_EQ(parsed.houseAds.fill, HouseAdsConfig::Fill::Slow);
  EXPECT_DOUBLE_EQ(parsed.houseAds.answerAfter(), 2.5);
  EXPECT_DOUBLE_EQ(parsed.houseAds.videoSeconds, 0);
  EXPECT_DOUBLE_EQ(parsed.houseAds.interstitialSeconds, 1);
}

TEST(SettingsFile, AdTagsNameTheUnitsAnAdServerFills) {
  json s = goodSettings();
  {
    Result<SettingsFile> none = parseSettings(s.dump(), "settings.json");
    ASSERT_TRUE(none.ok()) << none.error();
    EXPECT_FALSE(none->adTags.any()) << "without tags every unit is the house network's";
  }
  s["adTags"] = {{"video", "https://ads.test/vast?u=[TAPSUM_UNIT_ID]"}, {"timeoutSeconds", 1.5}};
  Result<SettingsFile> read = parseSettings(s.dump(), "settings.json");
  ASSERT_TRUE(read.ok()) << read.error();
  // The placeholder in brackets comes through parsing unchanged; the tags that were not given stay
  // empty.
  EXPECT_EQ(read->adTags.video, "https://ads.test/vast?u=[TAPSUM_UNIT_ID]");
  EXPECT_TRUE(read->adTags.banner.empty());
  EXPECT_TRUE(read->adTags.interstitial.empty());
  EXPECT_DOUBLE_EQ(read->adTags.timeoutSeconds, 1.5);
}

TEST(SettingsFile, AnAdTagsFileHoldsTheSameObject) {
  TempDir dir;
  struct Case {
    const char* text;
    const char* problem;  // empty: read
  };
  // In a file of its own the object is the root, so the messages say "video" where settings.json
  // would say "adTags.video".
  for (Case c : {Case{R"({"banner": "http://127.0.0.1:8080/banner.xml"})", ""},
                 Case{R"(["http://ads.test"])", "tags.json: must be a JSON object of ad tags"},
                 Case{R"({"video": "file:///tmp/x.xml"})",
                      "tags.json: setting \"video\" \"file:///tmp/x.xml\" is not an http or https URL"},
                 Case{R"({"video": )", "tags.json: not valid JSON"}}) {
    dir.write("tags.json", c.text);
    Result<AdTags> tags = readAdTagsFile(dir / "tags.json");
    if (*c.problem == '\0') {
      ASSERT_TRUE(tags.ok()) << tags.error();
      EXPECT_EQ(tags->banner, "http://127.0.0.1:8080/banner.xml");
    } else {
      ASSERT_FALSE(tags.ok()) << c.text;
      EXPECT_NE(tags.error().find(c.problem), std::string::npos) << tags.error();
    }
  }
  Result<AdTags> missing = readAdTagsFile(dir / "none.json");
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find("none.json: no ad tags file"), std::string::npos) << missing.error();
}

// The game refuses to start on a bad settings file, or without one, and
// says which setting is wrong; the player's records are left alone.
TEST(SettingsFile, TheGameStopsAtStartOnABadIdWithOneLine) {
  TempDir dir;
  const std::filesystem::path scenes = TAPSUM_SCENES_DIR;
  // The test breaks and then deletes the settings, so it works on a copy of the scenes.
  std::filesystem::copy(scenes, dir / "scenes", std::filesystem::copy_options::recursive);
  dir.write("data/prefs.json", "{\"skor\": 7}");
  const std::vector<std::string> args{"--scenes-dir", (dir / "scenes").string(), "--data-dir", (dir / "data").string()};

  json s = goodSettings();
  // The unit keeps its ten characters, one of them a letter, so the id has the right length and
  // fails on the digits.
  s["videoId"] = "tapsum-hse-" + kAccount + "/10000000x2";
  dir.write("scenes/settings.json", s.dump());
  GameRun run = runGame(args, "frames 1\n");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.lines.empty());
  EXPECT_NE(run.errors.find("settings.json: setting \"videoId\""), std::string::npos) << run.errors;
  EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;

  std::filesystem::remove(dir / "scenes/settings.json");
  run = runGame(args, "frames 1\n");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find("settings.json: no settings file"), std::string::npos) << run.errors;
  // The records were written before both runs and are compared as raw text, so even a rewrite with
  // the same values but other spacing would show.
  EXPECT_EQ(readFile(dir / "data/prefs.json"), "{\"skor\": 7}");
}

}  // namespace
}  // namespace game::testing
