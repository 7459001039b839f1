#include "core/read_only_answer.h"

#include <gtest/gtest.h>

#include <optional>

namespace sm {
namespace {

struct TextCase {
  const char16_t* history;
  std::optional<WString> value;
};

class ReadOnlyTextTable : public ::testing::TestWithParam<TextCase> {};

TEST_P(ReadOnlyTextTable, EverythingBetweenTheFirstAndTheLastQuote) {
  EXPECT_EQ(ReadOnlyText(u"DWGPREFIX", GetParam().history), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ReadOnlyTextTable,
    ::testing::Values(
        TextCase{u"DWGPREFIX = \"C:\\図面 (2024)\\\" (読み込み専用)", u"C:\\図面 (2024)\\"},
        TextCase{u"DWGPREFIX = \"C:\\a b\\x=y\\\" (read only)", u"C:\\a b\\x=y\\"},
        TextCase{u"DWGPREFIX = \"C:\\say \"hi\"\\\" (読み込み専用)", u"C:\\say \"hi\"\\"},
        TextCase{u"DWGPREFIX = \"\" (読み込み専用)", u""},
        // The answer line is found among the lines around it; the cancel comes after it.
        TextCase{u"コマンド: 'SETVAR\r\n変数名を入力 または [?]: DWGPREFIX\r\nDWGPREFIX = \"D:\\(x)\\\" (読み込み専用)\r\n"
                 u"コマンド: *キャンセル*",
                 u"D:\\(x)\\"},
        TextCase{u"DWGPREFIX = \"C:\\old\\\" (読み込み専用)\r\nDWGPREFIX = \"C:\\new\\\" (読み込み専用)", u"C:\\new\\"},
        // Unreadable: no quotes, one quote, no read-only mark, another variable, nothing.
        TextCase{u"DWGPREFIX = C:\\a\\ (読み込み専用)", std::nullopt},
        TextCase{u"DWGPREFIX = \"C:\\a\\ (読み込み専用)", std::nullopt},
        TextCase{u"DWGPREFIX = \"C:\\a\\\"", std::nullopt},
        TextCase{u"DWGNAME = \"a.dwg\" (読み込み専用)", std::nullopt},
        TextCase{u"未知の変数名です。 ? と入力すると一覧が表示されます。", std::nullopt},
        TextCase{u"", std::nullopt}));

struct NumberCase {
  const char16_t* history;
  std::optional<std::int32_t> value;
};

class ReadOnlyNumberTable : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ReadOnlyNumberTable, AWholeNumberOrNothing) {
  EXPECT_EQ(ReadOnlyNumber(u"DBMOD", GetParam().history), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Numbers, ReadOnlyNumberTable,
                         ::testing::Values(NumberCase{u"DBMOD = 0 (読み込み専用)", 0},
                                           NumberCase{u"DBMOD = 25 (read only)", 25},
                                           NumberCase{u"DBMOD =  1   (読み込み専用)\r\nコマンド: *キャンセル*", 1},
                                           NumberCase{u"DBMOD = 2147483647 (読み込み専用)", 2147483647},
                                           NumberCase{u"DBMOD = 2147483648 (読み込み専用)", std::nullopt},
                                           NumberCase{u"DBMOD = 1.5 (読み込み専用)", std::nullopt},
                                           NumberCase{u"DBMOD = \"1\" (読み込み専用)", std::nullopt},
                                           NumberCase{u"DBMOD =  (読み込み専用)", std::nullopt},
                                           NumberCase{u"DBMOD = 4", std::nullopt},
                                           NumberCase{u"XDBMOD = 4 (読み込み専用)", std::nullopt}));

TEST(LastHistoryLines, OnlyTheAnswerRightAfterTheQueryCounts) {
  const WString earlier = u"DBMOD = 1 (読み込み専用)\r\nコマンド: *キャンセル*\r\nコマンド: 'SETVAR\r\n"
                          u"変数名を入力 または [?]: DWGPREFIX\r\nDWGPREFIX = \"C:\\a\\\" (読み込み専用)\r\n"
                          u"コマンド: *キャンセル*";
  const WString query = u"\r\nコマンド: 'SETVAR\r\n変数名を入力 または [?]: DBMOD";
  const WString answered = earlier + query + u"\r\nDBMOD = 0 (読み込み専用)\r\nコマンド: *キャンセル*";
  EXPECT_EQ(ReadOnlyNumber(u"DBMOD", LastHistoryLines(answered, 4)), 0);
  // No answer to this query yet: the earlier drawing's answer is not taken for it.
  EXPECT_EQ(ReadOnlyNumber(u"DBMOD", LastHistoryLines(earlier + query + u"\r\nコマンド: *キャンセル*", 4)),
            std::nullopt);
  EXPECT_EQ(ReadOnlyNumber(u"DBMOD", LastHistoryLines(earlier, 4)), std::nullopt);
}

TEST(LastHistoryLines, CountsEveryKindOfLineBreak) {
  EXPECT_EQ(LastHistoryLines(u"a\r\nb\nc\rd", 2), u"c\rd");
  EXPECT_EQ(LastHistoryLines(u"a\r\nb\r\nc\r\n", 2), u"c\r\n");
  EXPECT_EQ(LastHistoryLines(u"a\r\nb", 5), u"a\r\nb");
  EXPECT_EQ(LastHistoryLines(u"", 3), u"");
}

}  // namespace
}  // namespace sm
