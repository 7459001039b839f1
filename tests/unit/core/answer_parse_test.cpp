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

// A "<…>" answers the variable whose name it follows on its line, and no other.
struct NamedPromptCase {
  const char* label;
  const char16_t* name;
  const char16_t* prompt;
  const char16_t* value;
};

class NamedPromptTable : public ::testing::TestWithParam<NamedPromptCase> {};

TEST_P(NamedPromptTable, OnlyTheVariablesOwnPromptAnswersIt) {
  EXPECT_EQ(PromptValueFor(GetParam().name, GetParam().prompt), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Prompts, NamedPromptTable,
    ::testing::Values(
        NamedPromptCase{"Japanese", u"LIMMIN", u"LIMMIN の新しい値を入力 <0.0000,0.0000>: ", u"0.0000,0.0000"},
        NamedPromptCase{"English", u"LIMMAX", u"Enter new value for LIMMAX <420.0000,297.0000>: ",
                        u"420.0000,297.0000"},
        NamedPromptCase{"AskedInLowerCase", u"limmax", u"Enter new value for LIMMAX < 1,2 >: ", u"1,2"},
        NamedPromptCase{"ValueKeepsItsCase", u"CMDECHO", u"CMDECHO の新しい値を入力 <On>: ", u"On"},
        // The prompt of the query before, its cancel not taken yet.
        NamedPromptCase{"OtherVariablesPrompt", u"LIMMAX", u"LIMMIN の新しい値を入力 <0.0000,0.0000>: ", u""},
        NamedPromptCase{"OtherVariablesPromptEnglish", u"LIMMAX", u"Enter new value for LIMMIN <0.0000,0.0000>: ",
                        u""},
        // This query typed ahead behind that prompt: its echo comes after the other value.
        NamedPromptCase{"EchoAfterOtherValue", u"LIMMAX", u"LIMMIN の新しい値を入力 <0.0000,0.0000>: 'SETVAR LIMMAX",
                        u""},
        NamedPromptCase{"NameInsideALongerName", u"LIMMAX", u"Enter new value for XLIMMAX <1,2>: ", u""},
        NamedPromptCase{"NameStartsALongerName", u"LIMMAX", u"Enter new value for LIMMAX2 <1,2>: ", u""},
        NamedPromptCase{"ValueOnTheLineBefore", u"LIMMAX", u"<1,2>\r\nLIMMAX の新しい値を入力", u""},
        NamedPromptCase{"OwnLineAfterAnother", u"LIMMAX",
                        u"LIMMIN の新しい値を入力 <0,0>: *キャンセル*\r\nLIMMAX の新しい値を入力 <5,6>: ", u"5,6"},
        NamedPromptCase{"OwnLineBeforeAnother", u"LIMMIN",
                        u"LIMMIN の新しい値を入力 <0,0>: *キャンセル*\r\nLIMMAX の新しい値を入力 <5,6>: ", u"0,0"},
        NamedPromptCase{"EmptyName", u"", u"<1,2>", u""}, NamedPromptCase{"NoName", u"LIMMIN", u"value <1,2>", u""}),
    [](const auto& info) { return info.param.label; });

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
