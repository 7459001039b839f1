#include "core/int_rule.h"

#include <gtest/gtest.h>

namespace sm {
namespace {

struct IntCase {
  const char16_t* text;
  std::optional<std::int32_t> expected;
};

class IntegerRule : public ::testing::TestWithParam<IntCase> {};

TEST_P(IntegerRule, ReadsOrRejects) {
  const auto& c = GetParam();
  EXPECT_EQ(ParseInteger(c.text), c.expected) << ToUtf8(c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, IntegerRule,
    ::testing::Values(
        // decimal, blanks and signs
        IntCase{u"800", 800}, IntCase{u" 800", 800}, IntCase{u"\t 800", 800}, IntCase{u"+5", 5},
        IntCase{u"-5", -5}, IntCase{u"0", 0}, IntCase{u"007", 7},
        // every hexadecimal prefix, upper and lower digits
        IntCase{u"0x300", 768}, IntCase{u"0X300", 768}, IntCase{u"x1F", 31}, IntCase{u"X1f", 31},
        IntCase{u"$1F", 31}, IntCase{u"-0x10", -16}, IntCase{u"+$ff", 255},
        // the 32-bit signed range, exactly at and just beyond its ends
        IntCase{u"2147483647", 2147483647}, IntCase{u"2147483648", std::nullopt},
        IntCase{u"-2147483648", INT32_MIN}, IntCase{u"-2147483649", std::nullopt},
        IntCase{u"0x7FFFFFFF", 2147483647}, IntCase{u"0xFFFFFFFF", std::nullopt},
        IntCase{u"-0x80000000", INT32_MIN}, IntCase{u"99999999999999999999", std::nullopt},
        // nothing may follow, nothing but blanks may precede, digits are required
        IntCase{u"", std::nullopt}, IntCase{u" ", std::nullopt}, IntCase{u"800px", std::nullopt},
        IntCase{u"800 ", std::nullopt}, IntCase{u"- 5", std::nullopt}, IntCase{u"--5", std::nullopt},
        IntCase{u"0x", std::nullopt}, IntCase{u"$", std::nullopt}, IntCase{u"-", std::nullopt},
        IntCase{u"0x1G", std::nullopt}, IntCase{u"1F", std::nullopt}, IntCase{u"1.5", std::nullopt},
        IntCase{u"abc", std::nullopt}, IntCase{u"true", std::nullopt},
        IntCase{u"\uFF18\uFF10\uFF10", std::nullopt}));  // full-width digits are not digits

struct BoolCase {
  const char16_t* text;
  std::optional<bool> expected;
};

class BooleanRule : public ::testing::TestWithParam<BoolCase> {};

TEST_P(BooleanRule, ReadsAsAnInteger) {
  const auto& c = GetParam();
  EXPECT_EQ(ParseBoolean(c.text), c.expected) << ToUtf8(c.text);
}

INSTANTIATE_TEST_SUITE_P(Table, BooleanRule,
                         ::testing::Values(BoolCase{u"1", true}, BoolCase{u"0", false},
                                           BoolCase{u"2", true}, BoolCase{u"-1", true},
                                           BoolCase{u"0x1", true}, BoolCase{u"0x0", false},
                                           BoolCase{u"yes", std::nullopt},
                                           BoolCase{u"true", std::nullopt},
                                           BoolCase{u"", std::nullopt}));

TEST(IntegerText, WritesDecimalThatReadsBack) {
  for (std::int32_t v : {0, 1, -1, 240, -16, INT32_MAX, INT32_MIN}) {
    EXPECT_EQ(ParseInteger(IntegerText(v)), v);
  }
  EXPECT_EQ(IntegerText(-16), u"-16");
  EXPECT_EQ(BooleanText(true), u"1");
  EXPECT_EQ(BooleanText(false), u"0");
}

}  // namespace
}  // namespace sm
