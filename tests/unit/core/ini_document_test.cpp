#include "core/ini_document.h"

#include <gtest/gtest.h>

namespace sm {
namespace {

const char16_t kHandWritten[] =
    u"; written by hand\r\n"
    u"orphan=before any section\r\n"
    u"\r\n"
    u"  [ form ]  \r\n"
    u"  top  =  12  \n"
    u"Left=\n"
    u"Width=0x300\r"
    u"Top=99\r\n"
    u"[Vorn]\n"
    u"BlkName1=\"  spaced  \"\n"
    u"AttName1='x'\n"
    u"AttName2=\"half\n"
    u"no equals sign here\n"
    u";BlkName2=commented\n"
    u"[Vorn]\n"
    u"BlkName2=second section is never read\n";

struct GetCase {
  const char16_t* section;
  const char16_t* key;
  std::optional<WString> expected;
};

class IniGet : public ::testing::TestWithParam<GetCase> {};

TEST_P(IniGet, FindsTheFirstMatchIgnoringAsciiCaseAndBlanks) {
  const auto doc = IniDocument::Parse(kHandWritten);
  const auto& c = GetParam();
  EXPECT_EQ(doc.Get(c.section, c.key), c.expected) << ToUtf8(c.section) << "/" << ToUtf8(c.key);
}

INSTANTIATE_TEST_SUITE_P(
    HandWrittenFile, IniGet,
    ::testing::Values(GetCase{u"Form", u"Top", u"12"},          // first of two, blanks trimmed
                      GetCase{u"FORM", u"TOP", u"12"},          // case of ASCII letters ignored
                      GetCase{u"Form", u"Left", u""},           // present but empty
                      GetCase{u"Form", u"Width", u"0x300"},     // line ended by a lone CR
                      GetCase{u"Form", u"Height", std::nullopt},
                      GetCase{u"Vorn", u"BlkName1", u"  spaced  "},  // quotes keep the blanks
                      GetCase{u"Vorn", u"AttName1", u"x"},
                      GetCase{u"Vorn", u"AttName2", u"\"half"},  // no closing quote: kept
                      GetCase{u"Vorn", u"BlkName2", std::nullopt},  // comment, later duplicate section
                      GetCase{u"Vorn", u"no equals sign here", std::nullopt},
                      GetCase{u"Vornshot", u"CmtGetFlag", std::nullopt},
                      GetCase{u"", u"orphan", std::nullopt}));

TEST(IniDocument, UnchangedDocumentSerializesLineByLine) {
  const WString text = u"; c\r\n[A]\r\n  k = v  \r\nodd line\r\n\r\n[B]\r\nx=1\r\n";
  EXPECT_EQ(IniDocument::Parse(text).Serialize(), text);
  // LF and lone CR line ends become CR LF; nothing else changes.
  EXPECT_EQ(IniDocument::Parse(u"[A]\nk=v\rz=1").Serialize(), u"[A]\r\nk=v\r\nz=1\r\n");
}

TEST(IniDocument, SetReplacesTheKeyLineInPlace) {
  auto doc = IniDocument::Parse(u"[Form]\r\n; keep\r\n top = 5\r\nExtra=1\r\n[Vorn]\r\nTop=7\r\n");
  doc.Set(u"form", u"Top", u"42");
  EXPECT_EQ(doc.Serialize(), u"[Form]\r\n; keep\r\nTop=42\r\nExtra=1\r\n[Vorn]\r\nTop=7\r\n");
}

TEST(IniDocument, SetAppendsAfterTheLastNonBlankLineOfItsSection) {
  auto doc = IniDocument::Parse(u"[Form]\r\nTop=1\r\n\r\n[Vorn]\r\nExtra=x\r\n");
  doc.Set(u"Form", u"Left", u"2");
  doc.Set(u"Vorn", u"BlkName1", u"T");
  EXPECT_EQ(doc.Serialize(),
            u"[Form]\r\nTop=1\r\nLeft=2\r\n\r\n[Vorn]\r\nExtra=x\r\nBlkName1=T\r\n");
}

TEST(IniDocument, SetAddsAMissingSectionAtTheEnd) {
  IniDocument empty;
  empty.Set(u"Form", u"Top", u"1");
  empty.Set(u"Vorn", u"BlkName1", u"T");
  EXPECT_EQ(empty.Serialize(), u"[Form]\r\nTop=1\r\n\r\n[Vorn]\r\nBlkName1=T\r\n");

  auto noSections = IniDocument::Parse(u"; only a comment\r\n");
  noSections.Set(u"Form", u"Top", u"1");
  EXPECT_EQ(noSections.Serialize(), u"; only a comment\r\n\r\n[Form]\r\nTop=1\r\n");
}

struct RoundTripCase {
  const char16_t* value;
  const char16_t* expected;  // what Get returns after Set
};

class IniRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(IniRoundTrip, ValueReadsBackAsWritten) {
  IniDocument doc;
  doc.Set(u"Vorn", u"BlkName1", GetParam().value);
  doc.Set(u"Vorn", u"Next", u"after");  // a value must never swallow or create a line
  const auto reread = IniDocument::Parse(doc.Serialize());
  EXPECT_EQ(reread.Get(u"Vorn", u"BlkName1"), WString(GetParam().expected));
  EXPECT_EQ(reread.Get(u"Vorn", u"Next"), WString(u"after"));
}

INSTANTIATE_TEST_SUITE_P(
    Values, IniRoundTrip,
    ::testing::Values(RoundTripCase{u"TITLE", u"TITLE"},
                      RoundTripCase{u"図面枠", u"図面枠"},
                      RoundTripCase{u"", u""},
                      RoundTripCase{u" lead and trail ", u" lead and trail "},
                      RoundTripCase{u"\"quoted\"", u"\"quoted\""},
                      RoundTripCase{u"'q'", u"'q'"},
                      RoundTripCase{u"a=b;c", u"a=b;c"},
                      RoundTripCase{u"[NotASection]", u"[NotASection]"},
                      RoundTripCase{u"two\r\nlines", u"two  lines"}));

TEST(IniDocument, LongValuesAreCutTo2047Characters) {
  IniDocument doc;
  doc.Set(u"Vorn", u"LispCommand", WString(3000, u'あ'));
  EXPECT_EQ(doc.Get(u"Vorn", u"LispCommand"), WString(2047, u'あ'));
  doc.Set(u"Vorn", u"LispCommand", WString(2047, u'b'));
  EXPECT_EQ(doc.Get(u"Vorn", u"LispCommand"), WString(2047, u'b'));
}

// Bytes for "[Vorn]\nBlkName1=図面" in the encodings that a hand-edited file may come in.
const WString kJapanese = u"[Vorn]\nBlkName1=図面";

std::string Utf16(const WString& text, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t c : text) {
    const char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
    out += bigEndian ? hi : lo;
    out += bigEndian ? lo : hi;
  }
  return out;
}

struct DecodeCase {
  const char* label;
  std::string bytes;
  bool ansiExpected;  // whether the ANSI decoder must be the one asked
};

class IniDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(IniDecode, ReadsTheJapaneseName) {
  bool ansiAsked = false;
  const auto text = DecodeIniBytes(GetParam().bytes, [&](std::string_view) {
    ansiAsked = true;
    return kJapanese;  // stands in for the code page; the test only checks who decodes
  });
  EXPECT_EQ(ansiAsked, GetParam().ansiExpected);
  EXPECT_EQ(IniDocument::Parse(text).Get(u"Vorn", u"BlkName1"), WString(u"図面"));
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, IniDecode,
    ::testing::Values(DecodeCase{"Utf8Bom", "\xEF\xBB\xBF" + ToUtf8(kJapanese), false},
                      DecodeCase{"Utf8", ToUtf8(kJapanese), false},
                      DecodeCase{"Utf16Le", Utf16(kJapanese, false), false},
                      DecodeCase{"Utf16Be", Utf16(kJapanese, true), false},
                      // 図面 in Shift_JIS is not valid UTF-8
                      DecodeCase{"Ansi", "[Vorn]\nBlkName1=\x90\x7D\x96\xCA", true}),
    [](const auto& info) { return info.param.label; });

TEST(IniEncoding, WritesUtf16LittleEndianWithBom) {
  const std::string bytes = EncodeIniText(u"A=図");
  EXPECT_EQ(bytes, std::string("\xFF\xFE" "A\0=\0\xF3\x56", 8));
  EXPECT_EQ(DecodeIniBytes(bytes, nullptr), u"A=図");
}

TEST(IniEncoding, StrictUtf8Check) {
  EXPECT_TRUE(IsValidUtf8("plain ascii"));
  EXPECT_TRUE(IsValidUtf8(ToUtf8(u"図面 \U0001F600")));
  EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));          // overlong
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));      // surrogate
  EXPECT_FALSE(IsValidUtf8("\xE3\x81"));          // cut short
  EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));  // above U+10FFFF
  EXPECT_FALSE(IsValidUtf8("\x82\xA0"));          // Shift_JIS あ
}

}  // namespace
}  // namespace sm
