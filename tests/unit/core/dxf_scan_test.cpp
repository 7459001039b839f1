#include "core/dxf_scan.h"

#include <gtest/gtest.h>

#include "core/dxf_test_source.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/block_attribute_scan.h"

namespace sm {
namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

std::string Join(const Lines& lines, const std::string& eol = "\r\n") {
  std::string out;
  for (const auto& line : lines) out += line + eol;
  return out;
}

Lines Concat(std::initializer_list<Lines> parts) {
  Lines out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// An attributed block reference as the CAD program writes it: group 66 before
// the name, each attribute's value before its tag.
Lines Reference(const std::string& block, std::initializer_list<std::pair<std::string, std::string>>
                                              tagsAndValues) {
  Lines out = {"  0", "INSERT", "  8", "0", " 66", "     1", "  2", block, " 10", "0.0"};
  for (const auto& [tag, value] : tagsAndValues) {
    out.insert(out.end(), {"  0", "ATTRIB", "  8", "0", "  1", value, "  2", tag, " 70", "     0"});
  }
  out.insert(out.end(), {"  0", "SEQEND", "  8", "0"});
  return out;
}

Lines Section(const std::string& name, const Lines& body) {
  return Concat({{"  0", "SECTION", "  2", name}, body, {"  0", "ENDSEC"}});
}

Lines Entities(const Lines& body) { return Concat({Section("ENTITIES", body), {"  0", "EOF"}}); }

const Lines kLine = {"  0", "LINE", "  8", "0", " 10", "1.5", " 11", "2.5"};

const Lines kTitleBlockExport = {"  0",    "SECTION", "  2",    "ENTITIES", "  0",    "INSERT",
                                 "  8",    "0",       " 66",    "     1",   "  2",    "TITLE",
                                 "  0",    "ATTRIB",  "  1",    "A-101",    "  2",    "ZSHEET",
                                 "  0",    "SEQEND",  "  0",    "ENDSEC",   "  0",    "EOF"};

// Scans the bytes held in memory and, again, streamed in small uneven pieces: both
// readings must give the same value or fail on the same line.
WString ScanWith(const std::string& bytes, WStringView blk, WStringView att,
                 const AnsiDecoder& decoder) {
  WString streamed;
  std::optional<std::size_t> streamError;
  PieceSource source(bytes);
  try {
    streamed = ScanBlockAttribute(source, blk, att, decoder);
  } catch (const DxfFormatError& e) {
    streamError = e.line;
  }
  try {
    const WString value = ScanBlockAttribute(bytes, blk, att, decoder);
    EXPECT_EQ(streamError, std::nullopt) << "only the streamed reading failed";
    EXPECT_EQ(streamed, value) << "streamed reading differs";
    return value;
  } catch (const DxfFormatError& e) {
    EXPECT_EQ(streamError, e.line) << "the streamed reading differs";
    throw;
  }
}

WString Scan(const std::string& bytes, WStringView blk = u"TITLE", WStringView att = u"ZSHEET") {
  return ScanWith(bytes, blk, att, DecodeCp1252);
}

TEST(ScanBlockAttribute, ReadsTheNamedAttributeInAnyLetterCaseOnlyWhenAttributesFollow) {
  ASSERT_EQ(kTitleBlockExport.size(), 24u);
  const std::string file = Join(kTitleBlockExport);
  EXPECT_EQ(Scan(file), u"A-101");
  EXPECT_EQ(Scan(file, u"TITLE", u"zsheet"), u"A-101");
  EXPECT_EQ(Scan(file, u"title", u"ZSHEET"), u"");  // block names stay exact

  Lines noFollow = kTitleBlockExport;
  noFollow[9] = "0";
  EXPECT_EQ(Scan(Join(noFollow)), u"");
}

struct ScanCase {
  const char* label;
  Lines lines;
  std::u16string blk, att, expected;
};

class PairScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(PairScan, FindsTheAttributeValueOrNothing) {
  const auto& c = GetParam();
  EXPECT_EQ(Scan(Join(c.lines), c.blk, c.att), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, PairScan,
    ::testing::Values(
        ScanCase{"UnicodeEscapeDecodedOtherCodesAndTrailingBlanksStay",
                 Entities(Reference("TITLE", {{"ZSHEET", "\\U+56F3%%d-1  "}})), u"TITLE", u"ZSHEET",
                 u"\u56F3%%d-1  "},
        ScanCase{"EscapedBlockNameAndTag",
                 Entities(Reference("\\U+56F3\\U+67A0", {{"\\U+56F3\\U+756A", "A-1"}})), u"\u56F3\u67A0",
                 u"\u56F3\u756A", u"A-1"},
        ScanCase{"FirstOfTwoReferencesWins",
                 Entities(Concat({Reference("TITLE", {{"ZSHEET", "A-1"}}),
                                  Reference("TITLE", {{"ZSHEET", "A-2"}})})),
                 u"TITLE", u"ZSHEET", u"A-1"},
        ScanCase{"LaterAttributeOfTheSameReference",
                 Entities(Reference("TITLE", {{"DATE", "2024"}, {"ZSHEET", "A-7"}, {"ZSHEET", "A-8"}})),
                 u"TITLE", u"ZSHEET", u"A-7"},
        ScanCase{"OtherBlocksWithTheTagAreSkipped",
                 Entities(Concat({Reference("*U33", {{"ZSHEET", "U"}}), kLine,
                                  Reference("TITLEX", {{"ZSHEET", "X"}}),
                                  Reference("TITLE", {{"ZSHEET", "T"}})})),
                 u"TITLE", u"ZSHEET", u"T"},
        ScanCase{"AnonymousCopyIsAnotherName", Entities(Reference("*U33", {{"ZSHEET", "U"}})),
                 u"TITLE", u"ZSHEET", u""},
        ScanCase{"BlockNameCaseCounts", Entities(Reference("title", {{"ZSHEET", "A"}})), u"TITLE",
                 u"ZSHEET", u""},
        ScanCase{"TagCaseDoesNotCount", Entities(Reference("TITLE", {{"ZSHEET", "A"}})), u"TITLE",
                 u"zsheet", u"A"},
        ScanCase{"TagInSmallLettersInTheFile", Entities(Reference("TITLE", {{"zSheet", "A"}})), u"TITLE",
                 u"ZSHEET", u"A"},
        ScanCase{"NoGroup66NeverYields",
                 Entities({"  0", "INSERT", "  2", "TITLE", "  0", "ATTRIB", "  1", "A", "  2",
                           "ZSHEET", "  0", "SEQEND"}),
                 u"TITLE", u"ZSHEET", u""},
        ScanCase{"Group66NotOneNeverYields",
                 Entities({"  0", "INSERT", " 66", "     0", "  2", "TITLE", "  0", "ATTRIB", "  1",
                           "A", "  2", "ZSHEET"}),
                 u"TITLE", u"ZSHEET", u""},
        ScanCase{"Group66TrimmedOfBlanksAndControls",
                 Entities({"  0", "INSERT", " 66", "\t 1 \x01", "  2", "TITLE", "  0", "ATTRIB",
                           "  1", "A", "  2", "ZSHEET"}),
                 u"TITLE", u"ZSHEET", u"A"},
        ScanCase{"Group66ValueIsNotANumber",
                 Entities({"  0", "INSERT", " 66", "01", "  2", "TITLE", "  0", "ATTRIB", "  1",
                           "A", "  2", "ZSHEET"}),
                 u"TITLE", u"ZSHEET", u""},
        // The name came before group 66, so the first tag is taken as the name
        // (the name is taken before the tag is compared, on the same pair).
        ScanCase{"NameBefore66TakesTheTagAsName",
                 Entities({"  0", "INSERT", "  2", "TITLE", " 66", "1", "  0", "ATTRIB", "  1",
                           "A", "  2", "ZSHEET"}),
                 u"TITLE", u"ZSHEET", u""},
        ScanCase{"NameBefore66MatchesTagAsBoth",
                 Entities({"  0", "INSERT", "  2", "TITLE", " 66", "1", "  0", "ATTRIB", "  1",
                           "A", "  2", "ZSHEET"}),
                 u"ZSHEET", u"ZSHEET", u"A"},
        ScanCase{"OnlyTheFirstGroup2IsTheName",
                 Entities({"  0", "INSERT", " 66", "1", "  2", "TITLE", "  2", "OTHER", "  0",
                           "ATTRIB", "  1", "A", "  2", "ZSHEET"}),
                 u"TITLE", u"ZSHEET", u"A"},
        ScanCase{"EmptyNameLineLeavesTheNameOpen",
                 Entities({"  0", "INSERT", " 66", "1", "  2", "", "  2", "TITLE", "  0", "ATTRIB",
                           "  1", "A", "  2", "ZSHEET"}),
                 u"TITLE", u"ZSHEET", u"A"},
        ScanCase{"TagWithoutValueTakesTheLastValueSeen",
                 Entities({"  0", "INSERT", " 66", "1", "  2", "TITLE", "  0", "ATTRIB", "  1",
                           "first", "  2", "DATE", "  0", "ATTRIB", "  2", "ZSHEET"}),
                 u"TITLE", u"ZSHEET", u"first"},
        ScanCase{"AttributesAfterSeqendAreOutside",
                 Entities({"  0", "INSERT", " 66", "1", "  2", "TITLE", "  0", "SEQEND", "  0",
                           "ATTRIB", "  1", "A", "  2", "ZSHEET"}),
                 u"TITLE", u"ZSHEET", u""},
        // Other entity types change no flag: the polyline's own group 66 opens
        // the reference before it.
        ScanCase{"FlagsSurviveOtherEntities",
                 Entities({"  0", "INSERT", "  8", "0", "  0", "POLYLINE", " 66", "     1", "  2",
                           "TITLE", "  0", "ATTRIB", "  1", "P", "  2", "ZSHEET"}),
                 u"TITLE", u"ZSHEET", u"P"},
        ScanCase{"KeywordsAreExactLines",
                 Entities({"  0", "INSERT ", " 66", "1", "  2", "TITLE", "  0", "attrib", "  1",
                           "A", "  2", "ZSHEET"}),
                 u"TITLE", u"ZSHEET", u""},
        ScanCase{"SignedAndPaddedCodesConvert",
                 Entities({"+0", "INSERT", "    66", "1", "-0", "LINE", "+2", "TITLE", "0",
                           "ATTRIB", "1", "A", "00002", "ZSHEET"}),
                 u"TITLE", u"ZSHEET", u"A"},
        ScanCase{"ScanStopsAtEndsec",
                 Concat({Section("ENTITIES", kLine), Section("OBJECTS",
                                                             Reference("TITLE", {{"ZSHEET", "A"}})),
                         {"  0", "EOF"}}),
                 u"TITLE", u"ZSHEET", u""},
        ScanCase{"EntitiesInSmallLetters",
                 Concat({Section("entities", Reference("TITLE", {{"ZSHEET", "A"}})), {"  0", "EOF"}}),
                 u"TITLE", u"ZSHEET", u"A"},
        ScanCase{"EarlierEntitiesLineMovesTheStart",
                 Concat({Section("TABLES", {"  0", "LAYER", "  2", "Entities", " 70", "0"}),
                         Entities(Reference("TITLE", {{"ZSHEET", "A"}}))}),
                 u"TITLE", u"ZSHEET", u""},
        ScanCase{"BlocksBeforeEntitiesAreNotSearched",
                 Concat({Section("BLOCKS", Concat({{"  0", "BLOCK", "  2", "FRAME"},
                                                   Reference("TITLE", {{"ZSHEET", "nested"}}),
                                                   {"  0", "ENDBLK"}})),
                         Entities(Reference("TITLE", {{"ZSHEET", "top"}}))}),
                 u"TITLE", u"ZSHEET", u"top"},
        ScanCase{"WithoutEntitiesTheScanStartsAtPair1",
                 Concat({{"  0", "SECTION"}, Reference("TITLE", {{"ZSHEET", "A"}})}), u"TITLE",
                 u"ZSHEET", u"A"},
        ScanCase{"WithoutEntitiesTheFirstSectionEndsIt",
                 Concat({Section("HEADER", kLine), Section("OTHER", Reference("TITLE", {{"ZSHEET", "A"}}))}),
                 u"TITLE", u"ZSHEET", u""},
        // ENTITIES on a code line (line 4): the scan starts with the next pair.
        ScanCase{"EntitiesOnACodeLine",
                 Concat({{"  0", "SECTION", "  2", "HEADER", "ENTITIES", "x"},
                         Reference("TITLE", {{"ZSHEET", "A"}})}),
                 u"TITLE", u"ZSHEET", u"A"},
        ScanCase{"NonAsciiNames",
                 Entities(Reference("\xC4-Rahmen", {{"BLATT\xD6", "\xB9/3"}})), u"\u00C4-Rahmen",
                 u"BLATT\u00D6", u"\u00B9/3"}),
    [](const auto& info) { return std::string(info.param.label); });

struct RaiseCase {
  const char* label;
  Lines lines;
  std::size_t line;  // expected failing line, or 0 when the scan must not raise
  std::u16string expected;
};

class BadGroupCode : public ::testing::TestWithParam<RaiseCase> {};

TEST_P(BadGroupCode, RaisesOnlyInsideTheScannedRange) {
  const auto& c = GetParam();
  const std::string file = Join(c.lines);
  if (c.line == 0) {
    EXPECT_EQ(Scan(file), c.expected);
    return;
  }
  try {
    Scan(file);
    ADD_FAILURE() << "no error";
  } catch (const DxfFormatError& e) {
    EXPECT_EQ(e.line, c.line);
    EXPECT_NE(std::string(e.what()).find("\"" + c.lines[c.line] + "\""), std::string::npos)
        << e.what();
  }
}

Lines WithCode(Lines lines, std::size_t at, const std::string& code) {
  lines[at] = code;
  return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Values, BadGroupCode,
    ::testing::Values(
        RaiseCase{"Letters", WithCode(kTitleBlockExport, 6, "abc"), 6, u""},
        RaiseCase{"Empty", WithCode(kTitleBlockExport, 6, ""), 6, u""},
        RaiseCase{"TrailingSpace", WithCode(kTitleBlockExport, 6, "  8 "), 6, u""},
        RaiseCase{"LeadingTab", WithCode(kTitleBlockExport, 6, "\t8"), 6, u""},
        RaiseCase{"SignOnly", WithCode(kTitleBlockExport, 6, "-"), 6, u""},
        RaiseCase{"SpaceAfterSign", WithCode(kTitleBlockExport, 6, "- 8"), 6, u""},
        RaiseCase{"Hex", WithCode(kTitleBlockExport, 6, "0x8"), 6, u""},
        RaiseCase{"Decimal", WithCode(kTitleBlockExport, 6, "8.0"), 6, u""},
        RaiseCase{"AboveInt32", WithCode(kTitleBlockExport, 6, "2147483648"), 6, u""},
        RaiseCase{"BelowInt32", WithCode(kTitleBlockExport, 6, "-2147483649"), 6, u""},
        RaiseCase{"ManyDigits", WithCode(kTitleBlockExport, 6, "99999999999999999999999"), 6, u""},
        RaiseCase{"Int32Max", WithCode(kTitleBlockExport, 6, "2147483647"), 0, u"A-101"},
        RaiseCase{"Int32Min", WithCode(kTitleBlockExport, 6, "-2147483648"), 0, u"A-101"},
        RaiseCase{"TheFirstScannedPair", WithCode(kTitleBlockExport, 4, "x"), 4, u""},
        RaiseCase{"InsideTheAttribute", WithCode(kTitleBlockExport, 14, "1a"), 14, u""},
        RaiseCase{"AfterTheMatch", WithCode(kTitleBlockExport, 18, "abc"), 0, u"A-101"},
        RaiseCase{"AfterEndsec", WithCode(WithCode(kTitleBlockExport, 8, "  8"), 22, "abc"), 0, u""},
        RaiseCase{"BeforeTheRange", WithCode(kTitleBlockExport, 0, "abc"), 0, u"A-101"},
        RaiseCase{"EntitiesLineIsNotConverted",
                  Concat({{"  0", "SECTION", "  2", "HEADER", "ENTITIES", "x"},
                          Reference("TITLE", {{"ZSHEET", "A"}})}),
                  0, u"A"},
        RaiseCase{"OddLastLineIsNeverRead",
                  Concat({{"  0", "SECTION", "  2", "ENTITIES"}, kLine, {"abc"}}), 0, u""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ScanBlockAttribute, FilesTooShortForPair1ScanNothing) {
  // Pair 1 (lines 2 and 3) is the earliest that is ever scanned.
  for (const Lines& lines : {Lines{}, Lines{"abc"}, Lines{"abc", "ENTITIES"},
                             Lines{"ENTITIES", "abc", "abc"}, Lines{"abc", "abc", "abc"}}) {
    EXPECT_EQ(Scan(Join(lines)), u"") << lines.size() << " lines";
  }
  EXPECT_THROW(Scan(Join({"abc", "abc", "abc", "abc"})), DxfFormatError);
  EXPECT_THROW(Scan(Join({"abc", "ENTITIES", "abc", "abc"})), DxfFormatError);
}

// --- Encodings and line ends ---------------------------------------------------

std::string Utf16(const std::u16string& text, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t u : text) {
    const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    out += bigEndian ? hi : lo;
    out += bigEndian ? lo : hi;
  }
  return out;
}

std::string MixedBreaks(const Lines& lines) {
  const char* breaks[] = {"\r\n", "\n", "\r"};
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) out += lines[i] + breaks[i % 3];
  return out;
}

struct EncodingCase {
  const char* label;
  std::string eol;  // empty: mixed
  bool finalBreak;
};

class Encodings : public ::testing::TestWithParam<EncodingCase> {
 protected:
  // The worked example with a non-ASCII block name and value, in UTF-8.
  std::string Text() const {
    Lines lines = kTitleBlockExport;
    lines[11] = "\xE5\x9B\xB3\xE6\x9E\xA0";        // 図枠
    lines[15] = "\xE5\x9B\xB3\xE7\x95\xAA A-1 ";  // 図番 A-1
    const auto& c = GetParam();
    std::string text = c.eol.empty() ? MixedBreaks(lines) : Join(lines, c.eol);
    if (!c.finalBreak) text.erase(text.find_last_not_of("\r\n") + 1);
    return text;
  }
  const std::u16string blk = u"\u56F3\u67A0";
  const std::u16string expected = u"\u56F3\u756A A-1 ";
};

TEST_P(Encodings, Utf8WithMark) {
  EXPECT_EQ(ScanWith("\xEF\xBB\xBF" + Text(), blk, u"ZSHEET", DecodeCp1252), expected);
}

TEST_P(Encodings, Utf16LittleAndBigEndianWithMark) {
  const std::u16string units = FromUtf8(Text());
  EXPECT_EQ(ScanWith(Utf16(units, false), blk, u"ZSHEET", DecodeCp1252), expected);
  EXPECT_EQ(ScanWith(Utf16(units, true), blk, u"ZSHEET", DecodeCp1252), expected);
}

// Without a mark the bytes go to the ANSI decoder, here one that reads UTF-8 and
// notes what it was asked; the returned value must be its output.
TEST_P(Encodings, AnsiGoesThroughTheDecoder) {
  std::vector<std::string> asked;
  AnsiDecoder decoder = [&](std::string_view bytes) {
    asked.emplace_back(bytes);
    return FromUtf8(bytes) + u"!";
  };
  const std::u16string blkAsDecoded = blk + u"!";
  EXPECT_EQ(ScanWith(Text(), blkAsDecoded, u"ZSHEET!", decoder), expected + u"!");
  EXPECT_NE(std::find(asked.begin(), asked.end(), "\xE5\x9B\xB3\xE7\x95\xAA A-1 "), asked.end());
}

INSTANTIATE_TEST_SUITE_P(Breaks, Encodings,
                         ::testing::Values(EncodingCase{"CrLf", "\r\n", true},
                                           EncodingCase{"Cr", "\r", true},
                                           EncodingCase{"Lf", "\n", true},
                                           EncodingCase{"Mixed", "", true},
                                           EncodingCase{"CrLfNoFinalBreak", "\r\n", false},
                                           EncodingCase{"MixedNoFinalBreak", "", false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ScanBlockAttribute, UnmarkedUtf8IsReadAsAnsi) {
  Lines lines = kTitleBlockExport;
  lines[15] = "\xC3\x84";  // UTF-8 of Ä, read as two cp1252 characters
  EXPECT_EQ(Scan(Join(lines)), u"\u00C3\u201E");
  EXPECT_EQ(ScanWith(Join(lines), u"TITLE", u"ZSHEET", AnsiDecoder{}), u"\u00C3\u201E");
}

// Shift-JIS: trail bytes such as 0x5C and 0x7C are ordinary ASCII in other
// positions; the bytes reach the decoder whole.
TEST(ScanBlockAttribute, DoubleByteValueReachesTheDecoderWhole) {
  Lines lines = kTitleBlockExport;
  lines[15] = "\x95\x5C\x8E\x86-1";  // 表紙-1 in code page 932
  AnsiDecoder cp932 = [](std::string_view bytes) {
    if (bytes == "\x95\x5C\x8E\x86-1") return WString(u"\u8868\u7D19-1");
    return DecodeCp1252(bytes);
  };
  EXPECT_EQ(ScanWith(Join(lines), u"TITLE", u"ZSHEET", cp932), u"\u8868\u7D19-1");
}

TEST(ScanBlockAttribute, NulEndsTheText) {
  std::string file = Join(kTitleBlockExport);
  const std::size_t tag = file.find("ZSHEET");
  EXPECT_EQ(Scan(file.substr(0, tag) + "\0"s + file.substr(tag)), u"");
  // After the match the rest does not matter.
  EXPECT_EQ(Scan(file.substr(0, tag + 8) + "\0abc\r\n"s), u"A-101");

  std::u16string units = FromUtf8(file);
  units.insert(units.find(u"ZSHEET"), 1, u'\0');
  EXPECT_EQ(ScanWith(Utf16(units, false), u"TITLE", u"ZSHEET", DecodeCp1252), u"");
}

TEST(ScanBlockAttribute, ErrorQuotesAUtf16LineAsUtf8) {
  std::u16string units = FromUtf8(Join(WithCode(kTitleBlockExport, 12, "\xE9\x9B\xB6")));  // 零
  try {
    ScanWith(Utf16(units, true), u"TITLE", u"ZSHEET", DecodeCp1252);
    ADD_FAILURE() << "no error";
  } catch (const DxfFormatError& e) {
    EXPECT_EQ(e.line, 12u);
    EXPECT_NE(std::string(e.what()).find("\"\xE9\x9B\xB6\""), std::string::npos) << e.what();
  }
}

TEST(ScanBlockAttribute, StreamIsReadOnceUnlessNoLineReadsEntities) {
  PieceSource regular(Join(kTitleBlockExport));
  EXPECT_EQ(ScanBlockAttribute(regular, u"TITLE", u"ZSHEET", DecodeCp1252), u"A-101");
  EXPECT_EQ(regular.rewinds(), 1);  // once after the look at the byte-order mark

  Lines noEntities = kTitleBlockExport;
  noEntities[2] = "  0";
  noEntities[3] = "INSERT";  // pair 1 opens the reference instead
  PieceSource scanned(Join(noEntities));
  EXPECT_EQ(ScanBlockAttribute(scanned, u"TITLE", u"ZSHEET", DecodeCp1252), u"A-101");
  EXPECT_EQ(scanned.rewinds(), 2);
}

// --- The shared sample files -----------------------------------------------------

TEST(ScanBlockAttribute, SampleFilesGiveTheExpectedScan) {
  const std::filesystem::path dir = SM_DXF_SAMPLES_DIR;
  std::ifstream table(dir / "expected-scan.tsv");
  if (!table) GTEST_SKIP() << "no " << dir;
  std::string row;
  std::getline(table, row);  // header
  int rows = 0;
  while (std::getline(table, row)) {
    std::vector<std::string> cols;
    std::stringstream split(row);
    for (std::string col; std::getline(split, col, '\t');) cols.push_back(col);
    if (cols.size() == 3) cols.emplace_back();  // empty value
    ASSERT_EQ(cols.size(), 4u) << row;
    // The table was written when tags compared exactly; its row that asks for a tag in
    // another letter case now finds the attribute (as dxfscan's check amends it too).
    if (cols[0] == "dxfparser-cw750-details-titleblocks.dxf" && cols[1] == "11x17" && cols[2] == "sheet") {
      cols[3] = "1 of 4";
    }
    std::ifstream in(dir / cols[0], std::ios::binary);
    ASSERT_TRUE(in) << cols[0];
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(ToUtf8(ScanWith(bytes, FromUtf8(cols[1]), FromUtf8(cols[2]), DecodeCp1252)),
              cols[3])
        << row;
    ++rows;
  }
  EXPECT_GT(rows, 0);
}

}  // namespace
}  // namespace sm
