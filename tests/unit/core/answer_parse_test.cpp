#include "core/answer_parse.h"

#include <gtest/gtest.h>

namespace sm {
namespace {

TEST(TextAfterLast, ConsumesOccurrencesFromTheLeft) {
  EXPECT_EQ(TextAfterLast(u"aa", u"xaaa"), u"a");
  EXPECT_EQ(TextAfterLast(u"X", u"no match"), u"");
  EXPECT_EQ(TextAfterLast(u"", u"anything"), u"");
  EXPECT_EQ(TextAfterLast(u"END", u"a END b END"), u"");
  EXPECT_EQ(TextAfterLast(u"V", u"V = 1\r\nV =  2 (x)\r\n"), u"=  2 (x)");
}

struct PromptCase {
  const char16_t* prompt;
  const char16_t* value;
};

class PromptTable : public ::testing::TestWithParam<PromptCase> {};

TEST_P(PromptTable, LastBracketPair) { EXPECT_EQ(PromptValue(GetParam().prompt), GetParam().value); }

INSTANTIATE_TEST_SUITE_P(Examples, PromptTable,
                         ::testing::Values(PromptCase{u"LIMMIN value <0.0000,0.0000>: ", u"0.0000,0.0000"},
                                           PromptCase{u"value < 420.0000,297.0000 >:", u"420.0000,297.0000"},
                                           PromptCase{u"value <>:", u""}, PromptCase{u"a <b> c>", u"b> c"},
                                           PromptCase{u"x > y <z", u""}, PromptCase{u"<1> and <2>", u"2"},
                                           PromptCase{u"Command:", u""}));

TEST(HistoryValue, AfterTheNameBetweenEqualsAndParenthesis) {
  EXPECT_EQ(HistoryValue(u"SCREENSIZE",
                         u"'SETVAR SCREENSIZE\r\nSCREENSIZE = 1600.0000,900.0000 (読み込み専用)\r\n"),
            u"1600.0000,900.0000");
  EXPECT_EQ(HistoryValue(u"LIMMIN", u"LIMMIN = 0.0000,0.0000 (x)"), u"0.0000,0.0000");
  EXPECT_EQ(HistoryValue(u"SCREENSIZE", u"SCREENSIZE is read only"), u"");
  EXPECT_EQ(HistoryValue(u"SCREENSIZE", u"Command:"), u"");
  EXPECT_EQ(HistoryValue(u"screensize", u"SCREENSIZE = 1,2 (r)"), u"");  // the name's case counts
}

TEST(SysVarQuery, PlainCommandsKeepTheirCase) {
  EXPECT_EQ(SysVarQuery(u"LIMMIN"), u"'SETVAR LIMMIN\r");
  EXPECT_EQ(SysVarQuery(u"acadver"), u"acadver\r");
  EXPECT_EQ(SysVarQuery(u"AcadVer"), u"AcadVer\r");
  EXPECT_EQ(SysVarQuery(u"LayerPMode"), u"LayerPMode\r");
  EXPECT_EQ(SysVarQuery(u"ACADVERX"), u"'SETVAR ACADVERX\r");
}

}  // namespace
}  // namespace sm
