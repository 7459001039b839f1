#include <gtest/gtest.h>

#include <string>

#include "core/lisp_file.h"
#include "core/text.h"

namespace cadsim {
namespace {

using Kind = CommandAction::Kind;

TEST(LispFileTest, DirectivesDeclareCommandsWithTheirActionsInLineOrder) {
  const char16_t text[] =
      u"; renumbering for the tests\r\n"
      u";; cadsim-command RENUM edit\r\n"
      u";;cadsim-command renum busy 200\r\n"
      u"  ;;; cadsim-command C:ASK input \"番号を入力: \"\r\n"
      u";; cadsim-command ASK error bad argument type: numberp: nil\r\n"
      u";; cadsim-command WARN dialog セキュリティ 警告\n"
      u";; cadsim-command SLOW steps 2000\n"
      u";; cadsim-commands are described in the README\n"  // another comment, not a directive
      u"(defun c:renum () (princ))\r\n";
  std::string error;
  auto file = ParseLispFile(text, &error);
  ASSERT_TRUE(file) << error;
  ASSERT_EQ(file->commands.size(), 4u);
  const auto& renum = file->commands.at(u"RENUM");
  ASSERT_EQ(renum.size(), 2u);
  EXPECT_EQ(renum[0].kind, Kind::Edit);
  EXPECT_EQ(renum[1].kind, Kind::Busy);
  EXPECT_EQ(renum[1].ms, 200);
  const auto& ask = file->commands.at(u"ASK");  // "C:" is the function's prefix, not the command's
  ASSERT_EQ(ask.size(), 2u);
  EXPECT_EQ(ask[0].kind, Kind::Input);
  EXPECT_EQ(ask[0].text, u"番号を入力: ");  // the quotes keep the trailing blank
  EXPECT_EQ(ask[1].kind, Kind::Error);
  EXPECT_EQ(ask[1].text, u"bad argument type: numberp: nil");
  EXPECT_EQ(file->commands.at(u"WARN")[0].text, u"セキュリティ 警告");
  EXPECT_EQ(file->commands.at(u"SLOW")[0].kind, Kind::Steps);
  EXPECT_EQ(file->commands.at(u"SLOW")[0].ms, 2000);
  EXPECT_EQ(file->echo, u"C:RENUM");
}

TEST(LispFileTest, AnUnreadableDirectiveFailsTheFileWithItsLine) {
  struct Case {
    const char16_t* text;
    const char* error;
  } cases[] = {
      {u"(princ)\n;; cadsim-command X sleep 5\n", "line 2: unknown action \"SLEEP\""},
      {u";; cadsim-command X busy\n", "line 1: \"\" is not a time in ms from 0 to 600000"},
      {u";; cadsim-command X busy 2s\n", "line 1: \"2s\" is not a time in ms from 0 to 600000"},
      {u";; cadsim-command X steps 600001\n", "line 1: \"600001\" is not a time in ms from 0 to 600000"},
      {u";; cadsim-command X busy -5\n", "line 1: \"-5\" is not a time in ms from 0 to 600000"},
      {u";; cadsim-command\n", "line 1: cadsim-command needs a name and an action"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseLispFile(c.text, &error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

TEST(LispFileTest, TheLoadEchoesTheLastExpressionsValue) {
  struct Case {
    const char16_t* text;
    const char16_t* echo;
  } cases[] = {
      {u"(defun c:a () 1)\n(defun C:Renum (/ n) (princ))\n", u"C:RENUM"},
      {u"(defun c:renum () (princ \"(\"))\n; (defun c:other ()) in a comment\n", u"C:RENUM"},
      {u"(defun c:renum () 1)\n(princ)\n", u""},  // the quiet ending of most command files
      {u"(defun c:renum () 1)\n(princ \"\\nloaded\")\n", u"nil"},
      {u"\"ready \\\"now\\\"\"", u"\"ready \\\"now\\\"\""},
      {u";; cadsim-command X edit\n", u"nil"},  // no expression at all
      {u"", u"nil"},
  };
  for (const Case& c : cases) {
    auto file = ParseLispFile(c.text, nullptr);
    ASSERT_TRUE(file);
    EXPECT_EQ(sm::ToUtf8(file->echo), sm::ToUtf8(c.echo)) << sm::ToUtf8(c.text);
  }
}

TEST(LispFileTest, CallsTypedAtThePrompt) {
  auto load = ParseLispCall(u"(load \"Z:/図面 (2024)/renum.lsp\")");
  ASSERT_TRUE(load);
  EXPECT_EQ(load->function, u"LOAD");
  ASSERT_EQ(load->args.size(), 1u);
  EXPECT_TRUE(load->args[0].isString);
  EXPECT_EQ(load->args[0].text, u"Z:/図面 (2024)/renum.lsp");

  auto escaped = ParseLispCall(u"  (LOAD \"C:\\\\cad\\\\a \\\"b\\\".lsp\" bad)  ");
  ASSERT_TRUE(escaped);
  EXPECT_EQ(escaped->args[0].text, u"C:\\cad\\a \"b\".lsp");
  EXPECT_FALSE(escaped->args[1].isString);
  EXPECT_EQ(escaped->args[1].text, u"BAD");

  auto command = ParseLispCall(u"(c:renum)");
  ASSERT_TRUE(command);
  EXPECT_EQ(command->function, u"C:RENUM");
  EXPECT_TRUE(command->args.empty());

  for (const char16_t* bad : {u"(load \"x.lsp\"", u"(load \"x.lsp)", u"()", u"(\"x\")", u"(load (strcat \"a\"))",
                              u"(c:renum) (c:other)", u"c:renum", u"(load 'x)"}) {
    EXPECT_FALSE(ParseLispCall(bad)) << sm::ToUtf8(bad);
  }
}

TEST(LispFileTest, StringEscapesBothWays) {
  EXPECT_EQ(DecodeLispString(u"a\\\\b\\\"c\\n\\t\\e\\101\\7x"), WString(u"a\\b\"c\n\t\x1b" u"A\x07x"));
  EXPECT_EQ(DecodeLispString(u"trailing\\"), u"trailing\\");
  EXPECT_EQ(LispQuote(u"Z:\\a \"b\""), u"\"Z:\\\\a \\\"b\\\"\"");
}

TEST(LispFileTest, ABlankBelongsToAnOpenExpression) {
  EXPECT_TRUE(LispExpressionOpen(u"(load"));
  EXPECT_TRUE(LispExpressionOpen(u"(load \"Z:/a"));
  EXPECT_TRUE(LispExpressionOpen(u"(load \"Z:/a \\\")\""));  // the escaped quote does not close the string
  EXPECT_FALSE(LispExpressionOpen(u"(load \"Z:/a b.lsp\")"));
  EXPECT_FALSE(LispExpressionOpen(u"ZOOM"));
  EXPECT_FALSE(LispExpressionOpen(u""));
}

TEST(LispFileTest, LoadPathAddsTheLispExtensionOnlyWhenThereIsNone) {
  EXPECT_EQ(LispLoadPath(u"Z:/lisp/renum"), u"Z:/lisp/renum.lsp");
  EXPECT_EQ(LispLoadPath(u"Z:/lisp.d/renum"), u"Z:/lisp.d/renum.lsp");
  EXPECT_EQ(LispLoadPath(u"Z:\\lisp\\renum.LSP"), u"Z:\\lisp\\renum.LSP");
  EXPECT_EQ(LispLoadPath(u"renum.fas"), u"renum.fas");
}

TEST(LispFileTest, FilesAreUtf8OrTheAnsiCodePage) {
  auto legacy = [](std::string_view bytes) { return WString(u"ANSI:") + sm::FromUtf8(std::string(bytes.size(), 'x')); };
  EXPECT_EQ(DecodeLispText("\xEF\xBB\xBF;; \xE7\x95\xAA", legacy), u";; 番");
  EXPECT_EQ(DecodeLispText(";; \xE7\x95\xAA", legacy), u";; 番");
  EXPECT_EQ(DecodeLispText(";; \x94\xD4", legacy), u"ANSI:xxxxx");  // Shift-JIS 番
}

}  // namespace
}  // namespace cadsim
