#include "core/prompt_state.h"

#include <gtest/gtest.h>

namespace sm {
namespace {

struct IdleCase {
  const char* label;
  const char16_t* cmdLine;
  bool idle;
};

class IdlePromptTable : public ::testing::TestWithParam<IdleCase> {};

TEST_P(IdlePromptTable, OnlyTheBareCommandPromptIsIdle) {
  EXPECT_EQ(IsIdlePrompt(GetParam().cmdLine), GetParam().idle) << ToUtf8(GetParam().cmdLine);
}

INSTANTIATE_TEST_SUITE_P(
    Prompts, IdlePromptTable,
    ::testing::Values(
        IdleCase{"Japanese", u"コマンド: ", true},
        IdleCase{"English", u"Command: ", true},
        IdleCase{"NoBlank", u"Command:", true},
        // TrueView's command line is the same as the CAD program's.
        IdleCase{"AfterAMessageJapanese", u"モデルを再作図中.\r\nコマンド: ", true},
        IdleCase{"AfterAMessageEnglish", u"Regenerating model.\r\nCommand: ", true},
        IdleCase{"FinishedLine", u"Command:\r\n", true},
        IdleCase{"TypedAfterIt", u"Command: ZOOM", false},
        IdleCase{"TypedAfterItJapanese", u"コマンド: ZOOM", false},
        IdleCase{"ValuePromptJapanese", u"LIMMIN の新しい値を入力 <0.0000,0.0000>: ", false},
        IdleCase{"ValuePromptEnglish", u"Enter new value for LIMMIN <0.0000,0.0000>: ", false},
        IdleCase{"CommandAbove", u"Command:\r\nEnter new value for LIMMIN <0.0000,0.0000>: ", false},
        IdleCase{"BusyJapanese", u"処理中...", false},
        IdleCase{"BusyEnglish", u"Processing...", false},
        IdleCase{"LowerCase", u"command: ", false},
        IdleCase{"FullWidthColon", u"コマンド： ", false},
        IdleCase{"ThirdLanguage", u"Befehl: ", false},
        IdleCase{"Empty", u"", false}),
    [](const auto& info) { return info.param.label; });

struct AnswerCase {
  const char* label;
  const char16_t* varName;
  const char16_t* cmdLine;
  const char16_t* history;
  bool answered;
};

class AnswerTable : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(AnswerTable, OnlyTheAnswerOfTheVariableAskedForCounts) {
  const AnswerCase& c = GetParam();
  EXPECT_EQ(ShowsAnswer(c.varName, c.cmdLine, c.history), c.answered) << ToUtf8(c.cmdLine) << " / " << ToUtf8(c.history);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AnswerTable,
    ::testing::Values(
        AnswerCase{"PromptJapanese", u"LIMMIN", u"LIMMIN の新しい値を入力 <0.0000,0.0000>: ", u"", true},
        AnswerCase{"PromptEnglish", u"LIMMIN", u"Enter new value for LIMMIN <0.0000,0.0000>: ", u"", true},
        AnswerCase{"PromptTypedInLowerCase", u"limmax", u"Enter new value for LIMMAX <420.0000,297.0000>: ", u"",
                   true},
        // The prompt of the query before, not cancelled yet: another variable's value.
        AnswerCase{"OtherVariablesPromptJapanese", u"LIMMAX", u"LIMMIN の新しい値を入力 <0.0000,0.0000>: ", u"",
                   false},
        AnswerCase{"OtherVariablesPromptEnglish", u"LIMMAX", u"Enter new value for LIMMIN <0.0000,0.0000>: ", u"",
                   false},
        AnswerCase{"NameOnlyAfterTheValue", u"LIMMAX", u"<0.0000,0.0000> LIMMAX", u"", false},
        AnswerCase{"EmptyBrackets", u"LIMMIN", u"Enter new value for LIMMIN <>: ", u"", false},
        AnswerCase{"EchoOnly", u"LIMMIN", u"'SETVAR LIMMIN", u"Command: 'SETVAR LIMMIN", false},
        AnswerCase{"ReadOnlyJapanese", u"SCREENSIZE", u"コマンド: ",
                   u"コマンド: 'SETVAR SCREENSIZE\r\nSCREENSIZE = 1280.0000,1024.0000 (読み込み専用)", true},
        AnswerCase{"ReadOnlyEnglish", u"SCREENSIZE", u"Command: ",
                   u"Command: 'SETVAR SCREENSIZE\r\nSCREENSIZE = 1280.0000,1024.0000 (read only)\r\n", true},
        // An earlier answer of another variable is the history's last line until the new one comes.
        AnswerCase{"OtherVariablesReadOnlyAnswer", u"SCREENSIZE", u"Command: ",
                   u"VIEWSIZE = 297.0000 (read only)", false},
        AnswerCase{"ReadOnlyAnswerAboveTheEcho", u"SCREENSIZE", u"Command: ",
                   u"SCREENSIZE = 1280.0000,1024.0000 (read only)\r\nCommand: 'SETVAR SCREENSIZE", false},
        AnswerCase{"Nothing", u"SCREENSIZE", u"Command: ", u"", false}),
    [](const auto& info) { return info.param.label; });

TEST(LastLineTest, TextAfterTheLastLineBreakTrimmed) {
  EXPECT_EQ(LastLine(u"a\r\nb c \r\n"), u"b c");
  EXPECT_EQ(LastLine(u"  one line "), u"one line");
  EXPECT_EQ(LastLine(u"a\nb"), u"b");
  EXPECT_EQ(LastLine(u""), u"");
}

}  // namespace
}  // namespace sm
