#include <gtest/gtest.h>

#include <string>

#include "core/answer_parse.h"
#include "core/command_line.h"
#include "core/prompt_state.h"
#include "core/text.h"
#include "support/cadsim_command_host.h"

namespace cadsim {
namespace {

std::string LastLineOf(const WString& history) {
  const std::string h = sm::ToUtf8(history);
  const std::size_t at = h.rfind("\r\n");
  return at == std::string::npos ? h : h.substr(at + 2);
}

// The same keys typed at the Japanese and at the English command line.
struct LanguageCase {
  const char* label;
  const char16_t* keys;
  const char* japanese;  // the prompt line afterwards, or the history's last line
  const char* english;
  bool promptLine;
};

class CommandLineLanguages : public testing::TestWithParam<LanguageCase> {};

TEST_P(CommandLineLanguages, SpeakTheirOwnLanguage) {
  const LanguageCase& c = GetParam();
  for (const Language language : {Language::Japanese, Language::English}) {
    FakeCommandHost host;
    CommandLine cmd(host, language);
    cmd.Type(c.keys);
    const std::string shown = c.promptLine ? sm::ToUtf8(cmd.PromptLine()) : LastLineOf(cmd.History());
    EXPECT_EQ(shown, language == Language::English ? c.english : c.japanese);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CommandLineLanguages,
    testing::Values(
        LanguageCase{"IdlePrompt", u"", "コマンド: ", "Command: ", true},
        LanguageCase{"NewValuePrompt", u"'SETVAR LIMMIN\r", "LIMMIN の新しい値を入力 <0.0000,0.0000>: ",
                     "Enter new value for LIMMIN <0.0000,0.0000>: ", true},
        LanguageCase{"CancelledPrompt", u"'SETVAR LIMMAX\r\003",
                     "LIMMAX の新しい値を入力 <420.0000,297.0000>: *キャンセル*",
                     "Enter new value for LIMMAX <420.0000,297.0000>: *Cancel*", false},
        LanguageCase{"CancelAtTheIdlePrompt", u"\003", "コマンド: *キャンセル*", "Command: *Cancel*", false},
        LanguageCase{"PromptAfterTheCancel", u"'SETVAR LIMMAX\r\003", "コマンド: ", "Command: ", true},
        LanguageCase{"ReadOnlyAnswer", u"'SETVAR SCREENSIZE\r", "SCREENSIZE = 1600.0000,900.0000 (読み込み専用)",
                     "SCREENSIZE = 1600.0000,900.0000 (read only)", false},
        LanguageCase{"VariableAsACommand", u"ACADVER\r", "ACADVER = \"20.0s (LMS Tech)\" (読み込み専用)",
                     "ACADVER = \"20.0s (LMS Tech)\" (read only)", false},
        LanguageCase{"SetvarPrompt", u"SETVAR\r", "変数名を入力 または [?]: ", "Enter variable name or [?]: ", true},
        LanguageCase{"UnknownVariable", u"SETVAR NOSUCH\r", "未知の変数名です。 ? と入力すると一覧が表示されます。",
                     "Unknown variable name.  Type SETVAR ? for a list of variables.", false},
        LanguageCase{"UnknownCommand", u"FOO\r", "そのようなコマンド \"FOO\" はありません。",
                     "Unknown command \"FOO\".  Press F1 for help.", false},
        LanguageCase{"LoadFailed", u"(load \"Z:/no such/x.lsp\")\r", "; エラー: LOAD に失敗しました: \"Z:/no such/x.lsp\"",
                     "; error: LOAD failed: \"Z:/no such/x.lsp\"", false},
        LanguageCase{"NoFunctionDefinition", u"(c:renum)\r", "; エラー: 関数が定義されていません: C:RENUM",
                     "; error: no function definition: C:RENUM", false},
        LanguageCase{"LayerPMode", u"LAYERPMODE\r",
                     "レイヤ前回の状態トラッキングのモードを入力 [オン(ON)/オフ(OFF)] <オン>: ",
                     "Enter LAYERPMODE mode [ON/OFF] <ON>: ", true},
        LanguageCase{"NoPreviousView", u"ZOOM P\r", "前画面は保存されていません。", "No previous view saved.", false},
        LanguageCase{"PointOrKeyword", u"ZOOM 0,187X\r", "ポイントまたはオプション キーワードが必要です。",
                     "Point or option keyword required.", false},
        LanguageCase{"ExportFileName", u"FILEDIA 0\rDXFOUT\r", "ファイル名を入力 <A-101.dxf>: ",
                     "Enter file name <A-101.dxf>: ", true},
        LanguageCase{"ExportPrecision", u"FILEDIA 0\rDXFOUT\rC:\\a.dxf\r",
                     "小数点以下の精度を入力 (0 ～ 16) または [オブジェクト(O)/バージョン(V)/バイナリ(B)] <16>: ",
                     "Enter decimal places of accuracy (0 to 16) or [Objects/Version/Binary] <16>: ", true}),
    [](const auto& info) { return info.param.label; });

TEST(CommandLineLanguages, EnglishCommandLineTakesTheCaptureConversation) {
  FakeCommandHost host;
  CommandLine cmd(host, Language::English);
  cmd.Type(u"\003ZOOM 420.0000,297.0000\r0.0000,0.0000\r\003ZOOM 0.187X\r\003ZOOM PRE\r");
  EXPECT_EQ(host.viewChanges, 3);
  cmd.Type(u"\003FILEDIA 0\rDXFOUT\rC:\\Sheet mosaic\\Sheetmosaic.dxf\rV 2004 16\r'FILEDIA 1\r");
  ASSERT_EQ(host.exports.size(), 1u);
  EXPECT_EQ(host.exports[0].version, "AC1018");
  EXPECT_EQ(cmd.PromptLine(), u"Command: ");
}

// What the simulator writes in either language, the program reads: its idle prompt, the
// value on the prompt and the read-only answer in the history.
TEST(CommandLineLanguages, AnswersReadByTheProgramInBothLanguages) {
  for (const Language language : {Language::Japanese, Language::English}) {
    FakeCommandHost host;
    CommandLine cmd(host, language);
    EXPECT_TRUE(sm::IsIdlePrompt(cmd.PromptLine()));
    cmd.Type(u"'SETVAR LIMMAX\r");
    EXPECT_TRUE(sm::ShowsAnswer(u"LIMMAX", cmd.PromptLine(), cmd.History()));
    EXPECT_FALSE(sm::ShowsAnswer(u"LIMMIN", cmd.PromptLine(), cmd.History()));
    EXPECT_EQ(sm::PromptValue(cmd.PromptLine()), u"420.0000,297.0000");
    cmd.Type(u"\003'SETVAR SCREENSIZE\r");
    EXPECT_TRUE(sm::IsIdlePrompt(cmd.PromptLine()));
    EXPECT_TRUE(sm::ShowsAnswer(u"SCREENSIZE", cmd.PromptLine(), cmd.History()));
    EXPECT_EQ(sm::HistoryValue(u"SCREENSIZE", cmd.History()), u"1600.0000,900.0000");
  }
}

TEST(CommandTextsTest, FillPutsEachPartInOnce) {
  EXPECT_EQ(CommandTexts::Fill(u"{0} = {1} (read only)", {u"DBMOD", u"0"}), u"DBMOD = 0 (read only)");
  EXPECT_EQ(TextsFor(Language::Japanese).ReadOnlyAnswer(u"DBMOD", u"0"), u"DBMOD = 0 (読み込み専用)");
  // A part holding a placeholder is not filled again; a placeholder without a part stays.
  EXPECT_EQ(CommandTexts::Fill(u"[{0}] [{1}] {2}", {u"{1}", u"x"}), u"[{1}] [x] {2}");
  EXPECT_EQ(CommandTexts::Fill(u"{", {}), u"{");
}

}  // namespace
}  // namespace cadsim
