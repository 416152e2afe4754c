// The VAST parser on our fixtures and on texts it must refuse: each case
// names what the parse gives or the error code it stops with.
#include <gtest/gtest.h>

#include "support/canned_fetcher.h"
#include "vast/vast_document.h"

namespace game::testing {
namespace {

using vast::Document;
using vast::Outcome;
using vast::parseVast;

// Reads a fixture and puts the canned base URL in place of each "{{base}}", which is 8 characters
// long. The search goes on from the start of the inserted text, so the base must not contain the
// placeholder itself or the loop would not end.
std::string fixture(const std::string& name) {
  std::string text = readFile(kVastFixtures / name);
  for (std::size_t at = text.find("{{base}}"); at != std::string::npos; at = text.find("{{base}}", at)) {
    text.replace(at, 8, kCannedBase);
  }
  return text;
}

// A text the parser must refuse and the code it must refuse it with. `name` becomes part of the
// test's name.
struct Refused {
  const char* name;
  std::string text;
  int code;
};

class ParseRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(ParseRefuses, WithTheStandardsErrorCode) {
  Outcome<Document> doc = parseVast(GetParam().text);
  // Stops the test if the parse succeeded, since there is then no failure() to read below.
  ASSERT_FALSE(doc.ok());
  EXPECT_EQ(doc.failure().code, GetParam().code) << doc.failure().why;
  EXPECT_FALSE(doc.failure().why.empty());
}

// A well-formed document with `depth` Extension elements inside each other. With the root,
// nested(40) is 41 levels deep, so it is refused for its depth and not for its syntax.
std::string nested(int depth) {
  std::string text = "<VAST version=\"4.2\">";
  for (int i = 0; i < depth; ++i) text += "<Extension>";
  for (int i = 0; i < depth; ++i) text += "</Extension>";
  return text + "</VAST>";
}

// Code 100 stands for a text that is not acceptable XML, 102 for a version that is absent,
// unreadable or not supported, and 101 for another root element. The VMAP row also has a version
// VAST would refuse, yet gives 101, so the root is judged before the version. The Huge row is
// valid XML with 300 << 10, or 307200, spaces inside, refused for its size alone.
INSTANTIATE_TEST_SUITE_P(
    Vast, ParseRefuses,
    ::testing::Values(Refused{"Malformed", fixture("malformed.xml"), 100},
                      Refused{"Doctype", fixture("doctype.xml"), 100},
                      Refused{"LowerCaseDoctype", "<!doctype x><VAST version=\"4.2\"/>", 100},
                      Refused{"Empty", "", 100}, Refused{"NotXml", "{\"ads\": []}", 100},
                      Refused{"Huge", "<VAST version=\"4.2\">" + std::string(300 << 10, ' ') + "</VAST>", 100},
                      Refused{"TooDeep", nested(40), 100}, Refused{"OldVersion", fixture("old_version.xml"), 102},
                      Refused{"FutureVersion", "<VAST version=\"5.0\"/>", 102}, Refused{"NoVersion", "<VAST/>", 102},
                      Refused{"WordVersion", "<VAST version=\"four\"/>", 102},
                      Refused{"HugeVersion", "<VAST version=\"000000000000521865011\"/>", 102},
                      Refused{"HugeMinor", "<VAST version=\"4.2147483647\"/>", 102},
                      Refused{"OtherRoot", "<VMAP version=\"1.0\"/>", 101}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VastParse, ReadsAnInlineLinearWithTrimmedTextsAndCdata) {
  Outcome<Document> doc = parseVast(fixture("inline.xml"));
  ASSERT_TRUE(doc.ok()) << doc.failure().why;
  ASSERT_EQ(doc.value().ads.size(), 1u);
  const vast::AdEntry& ad = doc.value().ads[0];
  EXPECT_FALSE(ad.wrapper);
  // The parser leaves macros such as [CACHEBUSTING] in the URLs. They are filled in later, by
  // expandMacros(), with the values of the request.
  EXPECT_EQ(ad.impressions,
            std::vector<std::string>{"http://ads.test/beacon/impression?cb=[CACHEBUSTING]&unit=[TAPSUM_UNIT_ID]"});
  EXPECT_EQ(ad.errors, std::vector<std::string>{"http://ads.test/beacon/error?code=[ERRORCODE]"});
  // `linear` is optional and dereferenced from here on, so its absence has to end the test.
  ASSERT_TRUE(ad.linear);
  EXPECT_DOUBLE_EQ(ad.linear->seconds, 4);
  EXPECT_FALSE(ad.linear->skipOffset);
  ASSERT_EQ(ad.linear->mediaFiles.size(), 5u);
  // Media files keep the order of the document, and the same goes for the tracking events below,
  // so a fixture whose elements are rearranged needs new indexes here.
  const vast::MediaFile& mp4 = ad.linear->mediaFiles[3];
  EXPECT_EQ(mp4.url, "http://ads.test/video.mp4") << "the text around the URL is trimmed";
  EXPECT_EQ(mp4.type, "video/mp4");
  EXPECT_EQ(mp4.delivery, "progressive");
  EXPECT_EQ(mp4.width, 360);
  EXPECT_EQ(mp4.height, 640);
  EXPECT_EQ(mp4.bitrate, 800);
  ASSERT_EQ(ad.linear->tracking.size(), 10u);
  EXPECT_EQ(ad.linear->tracking[1].event, "start");
  EXPECT_EQ(ad.linear->tracking[1].url, "http://ads.test/beacon/start");
  EXPECT_EQ(ad.linear->clickThrough, "https://example.com/counting-game");
  EXPECT_EQ(ad.linear->clickTracking, std::vector<std::string>{"http://ads.test/beacon/click"});
}

// wrapper.xml shows both attributes as true, and each of the other two files turns one of them off
// while the other stays true.
TEST(VastParse, ReadsAWrappersTagAndItsAttributes) {
  struct Case {
    const char* file;
    bool follow, fallback;
  };
  for (Case c : {Case{"wrapper.xml", true, true}, Case{"no_more_wrappers.xml", false, true},
                 Case{"no_fallback.xml", true, false}}) {
    Outcome<Document> doc = parseVast(fixture(c.file));
    ASSERT_TRUE(doc.ok()) << c.file;
    const vast::AdEntry& ad = doc.value().ads[0];
    EXPECT_TRUE(ad.wrapper) << c.file;
    // rfind() with position 0 can match only at the start, so this asks whether the tag begins
    // with the base URL and has had its placeholder replaced.
    EXPECT_EQ(ad.tagUri.rfind("http://ads.test/", 0), 0u) << c.file;
    EXPECT_EQ(ad.followAdditionalWrappers, c.follow) << c.file;
    EXPECT_EQ(ad.fallbackOnNoAd, c.fallback) << c.file;
  }
}

// seconds() takes the advert's length and returns when skipping is allowed. An offset given as a
// time is 2 in an advert of 6 seconds. An offset given as a share depends on the length: a quarter
// of 60.5 is 15.125.
TEST(VastParse, ReadsSkipOffsetsAsTimeOrShare) {
  Outcome<Document> seconds = parseVast(fixture("skippable.xml"));
  ASSERT_TRUE(seconds.ok());
  ASSERT_TRUE(seconds.value().ads[0].linear->skipOffset);
  EXPECT_DOUBLE_EQ(seconds.value().ads[0].linear->skipOffset->seconds(6), 2);
  Outcome<Document> share = parseVast(fixture("skip_percent.xml"));
  ASSERT_TRUE(share.ok());
  const vast::Linear& linear = *share.value().ads[0].linear;
  EXPECT_DOUBLE_EQ(linear.seconds, 60.5);
  ASSERT_TRUE(linear.skipOffset);
  EXPECT_DOUBLE_EQ(linear.skipOffset->seconds(linear.seconds), 15.125);
}

TEST(VastParse, ReadsNonLinearAndCompanionImagesForTheBanner) {
  Outcome<Document> doc = parseVast(fixture("banner.xml"));
  ASSERT_TRUE(doc.ok());
  const std::vector<vast::StaticImage>& images = doc.value().ads[0].images;
  // The images stay in document order, those of NonLinear elements and companions in one list, and
  // the indexes below rely on it.
  ASSERT_EQ(images.size(), 3u);
  EXPECT_EQ(images[1].url, "http://ads.test/banner.png");
  EXPECT_EQ(images[1].type, "image/png");
  EXPECT_EQ(images[1].clickThrough, "https://example.com/banner");
  ASSERT_EQ(images[1].tracking.size(), 1u) << "the NonLinearAds block's tracking";
  EXPECT_EQ(images[1].tracking[0].event, "creativeView");
  EXPECT_EQ(images[2].type, "image/jpeg");
}

// A response without an advert is a successful parse. The resolver turns it into code 303 and
// pings the Error URL kept at the level of the document.
TEST(VastParse, AnEmptyResponseHasNoAdButKeepsItsErrorUrl) {
  Outcome<Document> doc = parseVast(fixture("empty.xml"));
  ASSERT_TRUE(doc.ok());
  EXPECT_TRUE(doc.value().ads.empty());
  EXPECT_EQ(doc.value().errors.size(), 1u);
}

// A time needs hours, minutes and seconds, with minutes and seconds below 60; a fraction and
// surrounding blanks are allowed. 01:02:03.250 is 3600 + 120 + 3.25 = 3723.25, which a double
// holds exactly, so the optionals can be compared with ==.
TEST(VastTime, ReadsClockTimesOnly) {
  struct Case {
    const char* text;
    std::optional<double> seconds;
  };
  for (Case c : {Case{"00:00:04", 4.0}, Case{"01:02:03.250", 3723.25}, Case{" 00:00:30 ", 30.0},
                 Case{"00:61:00", std::nullopt}, Case{"4", std::nullopt}, Case{"00:00", std::nullopt},
                 Case{"00:00:60", std::nullopt}, Case{"-1:00:00", std::nullopt}, Case{"", std::nullopt}}) {
    EXPECT_EQ(vast::parseVastTime(c.text), c.seconds) << c.text;
  }
}

}  // namespace
}  // namespace game::testing
