/*
 * Pins down how the integer helpers treat edge input. Parsing is checked as a table of texts,
 * where the answer is either a 32-bit value or no value at all. Formatting and arithmetic are
 * checked by plain tests that concentrate on the ends of the int32 range, where ordinary signed
 * arithmetic would overflow.
 */
#include "platform/numbers.h"

#include <climits>

#include <gtest/gtest.h>

namespace game {
namespace {

// An empty expected value means the text must be refused, which keeps a bad text apart from a real
// 0.
struct ParseCase {
  const char* text;
  std::optional<std::int32_t> expected;
};

class ParseIntTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseIntTest, ParsesStrictDecimalOrFails) {
  EXPECT_EQ(parseInt(GetParam().text), GetParam().expected) << "text: \"" << GetParam().text << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseIntTest,
    ::testing::Values(ParseCase{"0", 0}, ParseCase{"42", 42}, ParseCase{"-12", -12}, ParseCase{"+7", 7},
                      ParseCase{"  13\t", 13}, ParseCase{"\n-5\r\n", -5}, ParseCase{"007", 7},
                      ParseCase{"2147483647", INT32_MAX}, ParseCase{"-2147483648", INT32_MIN},
                      // Everything else counts as no number.
                      ParseCase{"2147483648", std::nullopt}, ParseCase{"-2147483649", std::nullopt},
                      ParseCase{"", std::nullopt}, ParseCase{"   ", std::nullopt}, ParseCase{"?", std::nullopt},
                      ParseCase{"-", std::nullopt}, ParseCase{"+", std::nullopt}, ParseCase{"+-3", std::nullopt},
                      ParseCase{"--3", std::nullopt}, ParseCase{"++3", std::nullopt}, ParseCase{"1 2", std::nullopt},
                      ParseCase{"12a", std::nullopt}, ParseCase{"0x10", std::nullopt}, ParseCase{"1.0", std::nullopt},
                      ParseCase{"1e3", std::nullopt}, ParseCase{"1,000", std::nullopt}, ParseCase{"- 3", std::nullopt},
                      ParseCase{"\xd9\xa3", std::nullopt}));  // an Arabic-Indic digit is not ours

TEST(FormatInt, WritesDecimalWithMinusSign) {
  IntText buffer;
  EXPECT_EQ(formatInt(0, buffer), "0");
  EXPECT_EQ(formatInt(-12, buffer), "-12");
  EXPECT_EQ(formatInt(209, buffer), "209");
  // INT32_MIN has no positive counterpart in 32 bits, so a formatter that negates first would
  // overflow here. Its 11 characters are also the longest text an int32 needs.
  EXPECT_EQ(formatInt(INT32_MIN, buffer), "-2147483648");
  EXPECT_EQ(formatInt(INT32_MAX, buffer), "2147483647");
}

TEST(WrapArithmetic, WrapsInsteadOfOverflowing) {
  EXPECT_EQ(wrapAdd(INT32_MAX, 1), INT32_MIN);
  EXPECT_EQ(wrapSub(INT32_MIN, 1), INT32_MAX);
  // 65536 * 65536 is 2^32, whose low 32 bits are all zero.
  EXPECT_EQ(wrapMul(65536, 65536), 0);
  // The true product is 2^32 - 2, which reads as -2 in 32 signed bits.
  EXPECT_EQ(wrapMul(INT32_MAX, 2), -2);
  EXPECT_EQ(wrapMul(-1, INT32_MIN), INT32_MIN);
}

TEST(WrapArithmetic, DivisionTruncatesAndNeverTraps) {
  struct Case {
    // q is the expected quotient. -7 / 2 is -3 because the fraction is dropped, not rounded down
    // to -4. Dividing by zero gives 0, and INT32_MIN / -1 would be 2^31, which wraps back to
    // INT32_MIN; plain C++ leaves both undefined.
    std::int32_t a, b, q;
  } cases[] = {{29, 2, 14},
               {28, 29, 0},
               {-7, 2, -3},
               {7, -2, -3},
               {7, 0, 0},
               {0, 0, 0},
               {INT32_MIN, -1, INT32_MIN},
               {INT32_MAX, -1, -INT32_MAX},
               {5, -1, -5},
               {INT32_MIN, 1, INT32_MIN}};
  for (const Case& c : cases) EXPECT_EQ(wrapDiv(c.a, c.b), c.q) << c.a << " / " << c.b;
}

}  // namespace
}  // namespace game
