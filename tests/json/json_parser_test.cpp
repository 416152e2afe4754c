// The game's JSON reader and writer beside nlohmann-json, which the game
// read and wrote its files with before: the same documents refused with the
// same words at the same place, the same values read, and the same text
// written, so no message, record file or page answer changes.
#include "json/json_parser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "support/json_oracle.h"

namespace game {
namespace {

using nlohmann::json;

using json_oracle::ours;
using json_oracle::Outcome;
using json_oracle::theirs;

// What the game's files and answers hold, and the ways a hand-edited file
// goes wrong.
const std::vector<std::string> kDocuments = {
    // values
    R"({"objects": [{"path": "A", "rect": [0, 10.5, -3, 1e2], "shown": false, "look": null}]})",
    R"({"b": 1, "a": {"y": [], "x": {}}, "c": [true, false, null, "", 0, -0, -0.0]})",
    R"({"a": 1, "a": 2, "b": [{"k": 1, "k": {"z": 1}}]})",
    "\t\r\n 5 \n",
    "\"lone\"",
    "[[[[[]]]]]",
    R"(["\u00e9\ud83d\ude00", "\u0000\u001f\"\\\/\b\f\n\r\t", "\u20AC caf\u00c3", "a\u007fb"])",
    "[\"\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \x7f\"]",
    "\xef\xbb\xbf[1]",
    std::string("{\"a\":1}\0trailing", 16),
    std::string("{\"a\":\0}", 7),
    // numbers: integers within 64 bits stay integers, beyond them doubles
    "[0, 1, -1, 18446744073709551615, 18446744073709551616, -9223372036854775808, -9223372036854775809]",
    "[0.1, 1.5e-7, 1e21, 1E+2, 123.456, 5e-324, 1.7976931348623157e308, 2.2250738585072014e-308, 1e-400]",
    "[1e15, 1e16, 123456789012345678, 0.0001, 0.00001, 4.35, 100.0, 3.0e300, 0.30000000000000004]",
    // syntax errors
    "",
    "  ",
    "[1,]",
    "{\"a\":1,}",
    "{,}",
    "{\"a\" 1}",
    "{\"a\":}",
    "[1 2]",
    "{\"a\":1 \"b\"}",
    "{1:2}",
    "[1]x",
    "[1] 2",
    "]",
    "[",
    "{",
    "{\"a\"",
    "[nul]",
    "tru",
    "[1, tru",
    "nulll",
    "// no\n1",
    "/* no */1",
    "'a'",
    "{\"a\" 1\n}",
    "[1,\n2,\n\n x]",
    "0.5\n x",
    "12\nx",
    "[-]",
    "1.",
    "-",
    "01",
    "1e",
    "1e+",
    "-a",
    ".5",
    "+1",
    "[1e400]",
    "{\"big\": -1e999}",
    "\xef[1]",
    "\xef\xbb[1]",
    "\x01",
    // strings
    "\"abc",
    "\"a\\qb\"",
    "\"\\u12\"",
    "\"\\u12G4\"",
    "\"\\ud800x\"",
    "\"\\ud800\\u0041\"",
    "\"\\ud800\\",
    "\"\\udc00\"",
    "\"a\nb\"",
    "[\n\"a\nb\"]",
    "\"\t\"",
    "\"\x1f\"",
    "\"\xc3\x28\"",
    "\"\xe0\x80\x80\"",
    "\"\xed\xa0\x80\"",
    "\"\xf4\x90\x80\x80\"",
    "\"\xf0\x9f\x98\"",
    "\"\xff\"",
    "\"\x80\"",
    "\"\xc0\xaf\"",
};

// ours and theirs turn the two readers' results into values that compare with ==, so refused
// documents are compared just like accepted ones. Two documents contain a NUL byte and are built
// with a length for that reason: 7 bytes of object, the NUL and 8 of "trailing" make 16.
TEST(JsonParser, ReadsAndRefusesEveryDocumentAsTheGameAlwaysHas) {
  for (const std::string& doc : kDocuments) EXPECT_EQ(ours(doc), theirs(doc)) << "document: " << doc;
}

// Every place a byte can go wrong in a small scene: each one left out, and
// each replaced by every character the grammar cares about.
TEST(JsonParser, RefusesEachBrokenByteAtTheSamePlaceWithTheSameWords) {
  const std::string seed =
      "{\"objects\": [{\"path\": \"Ab\", \"rect\": [1, -2.5e1, 0.5],\n \"t\": \"\\u00e9\\ud83d\\ude00\xc3\xa9\","
      " \"n\": null, \"y\": true, \"f\": false}]}";
  // Beside the grammar's own characters stand a control byte, a UTF-8 lead byte without its
  // continuation, and 0xff, which UTF-8 never uses.
  const std::string swaps = "{}[],:\" \n\\/0-+.eEtfnu\x01\xc3\xff";
  for (std::size_t at = 0; at < seed.size(); ++at) {
    std::string cut = seed;
    cut.erase(at, 1);
    EXPECT_EQ(ours(cut), theirs(cut)) << "without byte " << at << ": " << cut;
    for (char c : swaps) {
      std::string swapped = seed;
      // Some swaps change nothing or leave a valid document, as { for the first byte does; then
      // the two readers must agree on the value.
      swapped[at] = c;
      EXPECT_EQ(ours(swapped), theirs(swapped)) << "byte " << at << " as " << int(c) << ": " << swapped;
    }
  }
}

// Some texts are tried both at a limit they just meet and at one they exceed: [[1]] nests two deep
// and is given 2 and 1. The later cases put a second fault behind the bracket that goes too deep,
// such as the x in [[x]] at limit 1, so both readers must also agree on which fault comes first.
TEST(JsonParser, RefusesNestingDeeperThanTheCallerAllowsWhereTheParseReachesIt) {
  const struct {
    const char* text;
    int maxDepth;
  } cases[] = {
      {"[[1]]", 1},
      {"[[1]]", 2},
      {"[[]]", 1},
      {"[[[]]]", 1},
      {"{\"a\": {}}", 1},
      {"{\"a\": {\"b\": 1}}", 1},
      {"{\"a\": {\"b\": 1}}", 2},
      {"[{\"k\": 1}]", 1},
      {"1", 0},
      {"[1]", 0},
      {"[[x]]", 1},
      {"[x]", 0},
      {"[[1e400]]", 1},
      {"[[1,", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ours(c.text, c.maxDepth), theirs(c.text, c.maxDepth)) << c.text << " at most " << c.maxDepth;
  }
}

// The cases stand on both sides of the 64-bit edges: 18446744073709551615 is 2^64 - 1 and stays an
// integer, one more becomes a Float. -0 is an Integer, as the sign rules out Unsigned, and 1.0 and
// 1e2 are Float although their values are whole.
TEST(JsonParser, KeepsWhetherANumberWasWrittenAsAnInteger) {
  const struct {
    const char* text;
    JsonValue::Type type;
  } cases[] = {
      {"0", JsonValue::Type::Unsigned},
      {"-0", JsonValue::Type::Integer},
      {"18446744073709551615", JsonValue::Type::Unsigned},
      {"18446744073709551616", JsonValue::Type::Float},
      {"-9223372036854775808", JsonValue::Type::Integer},
      {"-9223372036854775809", JsonValue::Type::Float},
      {"1.0", JsonValue::Type::Float},
      {"1e2", JsonValue::Type::Float},
  };
  for (const auto& c : cases) {
    const JsonResult ours = parseJson(c.text);
    ASSERT_TRUE(ours) << c.text;
    EXPECT_EQ(ours->type(), c.type) << c.text;
    const json theirs = json::parse(c.text);
    EXPECT_EQ(ours->isUnsigned(), theirs.is_number_unsigned()) << c.text;
    // In nlohmann-json an unsigned number counts as an integer too, so for "0" both questions must
    // be answered yes.
    EXPECT_EQ(ours->isInteger(), theirs.is_number_integer()) << c.text;
    EXPECT_EQ(ours->asDouble(), theirs.get<double>()) << c.text;
  }
}

// A hostile text: lists nested a hundred thousand deep must overflow the
// stack neither while read nor while freed.
TEST(JsonParser, ReadsAndFreesAnyDepthWithoutRecursion) {
  constexpr std::size_t kDepth = 100'000;
  JsonResult doc = parseJson(std::string(kDepth, '[') + std::string(kDepth, ']'));
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->size(), 1u);
  // An object needs a key after its brace, so this is refused at the second one. Assigning the
  // result also drops the deep document of the first parse, which is where its freeing is put to
  // the test.
  doc = parseJson(std::string(kDepth, '{') + "}");
  EXPECT_FALSE(doc);
}

TEST(JsonValue, WritesNumbersAsTheGameAlwaysHas) {
  // The values to watch are those near a change of form or range: the smallest and largest
  // doubles, whole numbers that need a decimal point or an exponent, and floats widened to double,
  // where 0.1f is not 0.1 but about 0.10000000149. NaN and the infinities have no JSON form and
  // nlohmann-json writes null for them.
  std::vector<double> doubles = {1.0,
                                 -0.0,
                                 0.1,
                                 1e20,
                                 1e-5,
                                 1e15,
                                 1e16,
                                 1e-4,
                                 0.5,
                                 3e300,
                                 5e-324,
                                 1e-300,
                                 1e300,
                                 4.35,
                                 2.5e-7,
                                 100.0,
                                 1234.5,
                                 -1.5e-10,
                                 0.1f,
                                 1.0f / 3,
                                 16.5f,
                                 359.99f,
                                 1e21,
                                 1e22,
                                 123e123,
                                 9007199254740993.0,
                                 std::numeric_limits<double>::max(),
                                 std::numeric_limits<double>::min(),
                                 std::numeric_limits<double>::denorm_min(),
                                 std::nan(""),
                                 INFINITY,
                                 -INFINITY};
  // Any bits at all, doubles made from floats (where the page's rectangles
  // come from), and short decimals (what a person writes).
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t bits = random();
    double d;
    // Copying the bytes gives each bit pattern a chance, including NaN and subnormals, and is the
    // defined way to read an integer's bits as a double.
    std::memcpy(&d, &bits, sizeof d);
    doubles.push_back(d);
    doubles.push_back(static_cast<float>(d));
    doubles.push_back(static_cast<double>(bits % 100000) / static_cast<double>(1 + bits % 997));
  }
  for (double d : doubles) EXPECT_EQ(JsonValue(d).dump(), json(d).dump()) << d;

  const struct {
    JsonValue ours;
    json theirs;
  } integers[] = {
      {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::min()},
      {std::numeric_limits<std::uint64_t>::max(), std::numeric_limits<std::uint64_t>::max()},
      {0, 0},
      {-7, -7},
      {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()},
      {123456789u, 123456789u},
  };
  for (const auto& c : integers) EXPECT_EQ(c.ours.dump(), c.theirs.dump());
}

TEST(JsonValue, WritesTextsEscapedAndBadUtf8AsReplacementCharacters) {
  // The control characters are given with a length of 9 because the first is NUL. The e after \xa7
  // is written \x65, as a plain e would be read as one more hex digit.
  std::vector<std::string> texts = {"plain",
                                    "\"quoted\" back\\slash /slash",
                                    std::string("\0\x01\x1f\x7f\b\f\n\r\t", 9),
                                    "T\xc3\xbcrk\xc3\xa7\x65 \xe2\x82\xac \xf0\x9f\x98\x80",
                                    "\xff",
                                    "a\x80z",
                                    "\xc3",
                                    "\xc3\x28",
                                    "\xe0\x80\x80",
                                    "\xed\xa0\x80",
                                    "\xf0\x9f\x98",
                                    "\xf0\x9f\x98x",
                                    "\xf4\x90\x80\x80",
                                    "\xc0\xaf\xe2\x82"};
  std::mt19937 random(3);
  for (int i = 0; i < 5000; ++i) {
    std::string s(random() % 8, ' ');
    // One character in four is any byte from 0x80 to 0xff. The others come from a literal of seven
    // characters, where index 7 is its closing NUL, so NUL is among the choices too.
    for (char& c : s)
      c = static_cast<char>(random() % 4 == 0 ? 0x80 + random() % 0x80 : "a\"\\\x01\xc3\xe2\xf0"[random() % 8]);
    texts.push_back(s);
  }
  for (const std::string& s : texts) {
    // By default nlohmann-json throws on bad UTF-8 when it writes; the replace handler makes it
    // put in U+FFFD, which is what the game's writer must match byte for byte. The -1 asks for one
    // line without indentation.
    EXPECT_EQ(JsonValue(s).dump(), json(s).dump(-1, ' ', false, json::error_handler_t::replace)) << s;
  }
}

TEST(JsonValue, ObjectsKeepTheirKeysSortedAndTheLastOfAKeyGivenTwice) {
  JsonValue built(JsonObject{{"b", 1}, {"a", JsonArray{1.5, "x", nullptr}}, {"b", 2}, {"\xc3\xa9", true}});
  built.set("aa", JsonValue::object());
  built.set("b", 3);
  const json same = {{"b", 3}, {"a", {1.5, "x", nullptr}}, {"\xc3\xa9", true}, {"aa", json::object()}};
  EXPECT_EQ(built.dump(), same.dump());
  EXPECT_EQ(built.dump(2), same.dump(2));
  // Objects of many keys, given in any order and some twice.
  for (int keys : {17, 40, 129}) {
    std::string doc = "{";
    // 31 is prime and does not divide 7919, so the keys run through all 31 names in a mixed order
    // before one returns: k0, k14, k28, k11. With 17 keys none repeats; with 40, i = 31 gives k0
    // again and must replace the value 0.
    for (int i = 0; i < keys; ++i) doc += "\"k" + std::to_string(i * 7919 % 31) + "\": " + std::to_string(i) + ",";
    doc.back() = '}';
    EXPECT_EQ(ours(doc), theirs(doc)) << doc;
  }
  ASSERT_NE(built.find("aa"), nullptr);
  EXPECT_TRUE(built.find("aa")->isObject());
  EXPECT_EQ(built.find("c"), nullptr);
}

}  // namespace
}  // namespace game
