#include "core/dxf_text.h"

#include <gtest/gtest.h>

#include "core/dxf_stream.h"
#include "core/dxf_test_source.h"

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

namespace sm {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

std::vector<std::string> SplitBytes(std::string_view text) {
  ByteLines lines(text);
  std::vector<std::string> out;
  std::string_view line;
  while (lines.Next(line)) out.emplace_back(line);
  return out;
}

// Through a small buffer (16 bytes, so that long lines make it grow), fed in pieces.
std::vector<std::string> SplitStreamed(const std::string& text, std::size_t skip = 0) {
  PieceSource source(text);
  StreamLines lines(source, skip, 16);
  std::vector<std::string> out;
  std::string_view line;
  while (lines.Next(line)) out.emplace_back(line);
  return out;
}

std::vector<std::string> SplitUnits(std::string_view asciiText) {
  const std::u16string units(asciiText.begin(), asciiText.end());
  Utf16Lines lines(units);
  std::vector<std::string> out;
  std::u16string_view line;
  while (lines.Next(line)) out.emplace_back(line.begin(), line.end());
  return out;
}

// The reading rule written the plain way: cut at the first NUL, break at CR LF,
// CR or LF, and drop the empty piece after a final break.
std::vector<std::string> SplitReference(std::string text) {
  text = text.substr(0, text.find('\0'));
  std::vector<std::string> out;
  std::string current;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      out.push_back(current);
      current.clear();
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      current += text[i];
    }
  }
  if (!current.empty()) out.push_back(current);
  return out;
}

struct SplitCase {
  const char* label;
  std::string text;
  std::vector<std::string> lines;
};

class LineSplitting : public ::testing::TestWithParam<SplitCase> {};

TEST_P(LineSplitting, BytesAndUtf16UnitsSplitAlike) {
  const auto& c = GetParam();
  EXPECT_EQ(SplitBytes(c.text), c.lines);
  EXPECT_EQ(SplitStreamed(c.text), c.lines);
  EXPECT_EQ(SplitUnits(c.text), c.lines);
  EXPECT_EQ(SplitReference(c.text), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineSplitting,
    ::testing::Values(
        SplitCase{"Empty", "", {}},
        SplitCase{"NoBreak", "abc", {"abc"}},
        SplitCase{"FinalCrLfAddsNoLine", "abc\r\n", {"abc"}},
        SplitCase{"FinalLoneCrAddsNoLine", "abc\r", {"abc"}},
        SplitCase{"EachBreakKind", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        SplitCase{"LfCrIsTwoBreaks", "a\n\rb", {"a", "", "b"}},
        SplitCase{"CrCrLfIsTwoBreaks", "a\r\r\nb", {"a", "", "b"}},
        SplitCase{"OnlyABreak", "\r\n", {""}},
        SplitCase{"EmptyLinesKept", "\r\n\r\n \n", {"", "", " "}},
        SplitCase{"NulEndsTheText", "a\nb\0c\nd"s, {"a", "b"}},
        SplitCase{"NulAfterBreak", "a\r\n\0x\r\n"s, {"a"}},
        SplitCase{"NulFirst", "\0abc"s, {}},
        SplitCase{"NulBetweenCrAndLf", "a\r\0\nb"s, {"a"}},
        SplitCase{"CrLfAcrossBlockEdge", std::string(63, 'x') + "\r\nyz", {std::string(63, 'x'), "yz"}},
        SplitCase{"LineLongerThanBlocks", std::string(200, 'q') + "\n" + std::string(70, 'r'),
                  {std::string(200, 'q'), std::string(70, 'r')}},
        SplitCase{"NulInSecondBlock", std::string(100, 'x') + "\0\n"s, {std::string(100, 'x')}}),
    [](const auto& info) { return std::string(info.param.label); });

// The byte splitter examines 64 bytes at a time; random texts of many lengths put
// breaks, CR LF pairs and NULs at every position relative to those blocks.
TEST(LineSplitting, MatchesThePlainRuleOnRandomTexts) {
  std::mt19937 random(20240611);
  const char alphabet[] = {'a', 'b', '\r', '\n', '\r', '\n', ' ', '\0'};
  for (int round = 0; round < 4000; ++round) {
    const std::size_t length = random() % 300;
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
      // NUL rarely, so that most texts reach their end.
      char c = alphabet[random() % 8];
      if (c == '\0' && random() % 8 != 0) c = 'c';
      text += c;
    }
    ASSERT_EQ(SplitBytes(text), SplitReference(text)) << "round " << round;
    ASSERT_EQ(SplitStreamed(text), SplitReference(text)) << "round " << round;
    ASSERT_EQ(SplitStreamed("BOM" + text, 3), SplitReference(text)) << "round " << round;
  }
}

TEST(LineSplitting, RestartReadsFromTheFirstLineAgain) {
  ByteLines lines("one\r\ntwo\r\nthree");
  PieceSource source("BOMone\r\ntwo\r\nthree");
  StreamLines streamed(source, 3, 16);
  std::string_view line;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(lines.Next(line));
    ASSERT_TRUE(streamed.Next(line));
  }
  EXPECT_EQ(line, "three");
  EXPECT_FALSE(lines.Next(line));
  EXPECT_FALSE(streamed.Next(line));
  lines.Restart();
  streamed.Restart();
  ASSERT_TRUE(lines.Next(line));
  EXPECT_EQ(line, "one");
  ASSERT_TRUE(streamed.Next(line));
  EXPECT_EQ(line, "one");
  EXPECT_EQ(source.rewinds(), 1);
}

// A NUL followed by a long run without line ends: the text is over at the NUL, and
// the rest is not gathered into the buffer.
TEST(LineSplitting, StreamStopsReadingAtANul) {
  PieceSource source("a\nb" + std::string(1, '\0') + std::string(100000, 'x'), 4096);
  StreamLines lines(source, 0, 16);
  std::vector<std::string> out;
  std::string_view line;
  while (lines.Next(line)) out.emplace_back(line);
  EXPECT_EQ(out, (std::vector<std::string>{"a", "b"}));
  EXPECT_LT(source.consumed(), 10000u);
}

// A file of `size` bytes: `head`, then `fill` over and over, handed out as much as asked
// (as a file is read) and never held, so a file far larger than the line bound costs the
// test nothing.
class RepeatedByteSource : public ByteSource {
 public:
  RepeatedByteSource(std::string head, char fill, std::size_t size) : head_(std::move(head)), fill_(fill), size_(size) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    const std::size_t n = std::min(size, size_ - at_);
    for (std::size_t i = 0; i < n; ++i, ++at_) buffer[i] = at_ < head_.size() ? head_[at_] : fill_;
    return n;
  }
  void Rewind() override { at_ = 0; }
  std::size_t consumed() const { return at_; }

 private:
  std::string head_;
  char fill_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// A file whose last line never ends (64 MiB of it): refused once the line outgrows the
// bound, without reading on and without a buffer larger than the bound.
TEST(StreamLines, ALineLongerThanTheBoundIsRefusedWithoutReadingOn) {
  for (std::size_t chunk : {std::size_t{16}, StreamLines::kChunk}) {
    SCOPED_TRACE(chunk);
    RepeatedByteSource source("  0\r\nSECTION\r\n", 'x', 64u << 20);
    StreamLines lines(source, 0, chunk);
    std::string_view line;
    ASSERT_TRUE(lines.Next(line));
    EXPECT_EQ(line, "  0");
    ASSERT_TRUE(lines.Next(line));
    EXPECT_EQ(line, "SECTION");
    try {
      lines.Next(line);
      ADD_FAILURE() << "a line of " << line.size() << " bytes was read";
    } catch (const DxfLineTooLong& e) {
      EXPECT_EQ(e.startByte, 14u);
      EXPECT_NE(std::string(e.what()).find("4194304"), std::string::npos) << e.what();
    }
    EXPECT_LE(source.consumed(), StreamLines::kMaxLineBytes + chunk);
  }
}

// The bound counts the line with its line end: a line that fits with its LF is read.
TEST(StreamLines, ALineThatFitsTheBoundIsReadWhole) {
  const std::size_t longest = StreamLines::kMaxLineBytes - 1;
  for (std::size_t chunk : {std::size_t{16}, StreamLines::kChunk}) {
    SCOPED_TRACE(chunk);
    const std::string fitting = "a\n" + std::string(longest, 'v') + "\nb\n";
    RepeatedByteSource fits(fitting, '?', fitting.size());
    StreamLines lines(fits, 0, chunk);
    std::string_view line;
    ASSERT_TRUE(lines.Next(line));
    ASSERT_TRUE(lines.Next(line));
    EXPECT_EQ(line.size(), longest);
    ASSERT_TRUE(lines.Next(line));
    EXPECT_EQ(line, "b");
    EXPECT_FALSE(lines.Next(line));

    const std::string longer = "a\n" + std::string(longest + 1, 'v') + "\nb\n";
    RepeatedByteSource tooLong(longer, '?', longer.size());
    StreamLines refused(tooLong, 0, chunk);
    ASSERT_TRUE(refused.Next(line));
    EXPECT_THROW(refused.Next(line), DxfLineTooLong);
  }
}

TEST(DecodeCp1252, MapsTheHighHalfAsWindowsDoes) {
  EXPECT_EQ(DecodeCp1252("A-1 ~"), u"A-1 ~");
  EXPECT_EQ(DecodeCp1252("\x80\x8A\x9F"), u"\u20AC\u0160\u0178");
  EXPECT_EQ(DecodeCp1252("\x81\x8D\x8F\x90\x9D"), u"\u0081\u008D\u008F\u0090\u009D");
  EXPECT_EQ(DecodeCp1252("\xA0\xC4\xE9\xFF"), u"\u00A0\u00C4\u00E9\u00FF");
}

// Stands in for the system's double-byte code pages: a few characters of each, as the
// code page, the two bytes and the character; other bytes are no character.
WString FakeCodePages(unsigned page, std::string_view bytes) {
  struct Known {
    unsigned page;
    const char* bytes;
    const char16_t* text;
  };
  static const Known kKnown[] = {
      {932, "\x95\xBD", u"\u5E73"},  // 平 in Shift-JIS
      {932, "\x95\x5C", u"\u8868"},  // 表, trail byte 0x5C
      {936, "\xBC\xFE", u"\u4EF6"},  // 件 in GB 2312
      {950, "\xA5\xAD", u"\u5E73"},  // 平 in Big 5
      {949, "\xC6\xF2", u"\uD3C9"},  // 평 in Wansung
      {932, "AB", u"AB"},             // two ASCII bytes are two characters
      {932, "\x81\x40", u"\u3000"},  // ideographic space
      {932, "\x00\x41", u"\u0041"},  // what a careless decoder might give
  };
  for (const Known& k : kKnown) {
    if (k.page == page && bytes == std::string_view(k.bytes, 2)) return k.text;
  }
  return {};
}

struct EscapeCase {
  const char* what;
  const char16_t* text;
  const char16_t* decoded;
};

void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.what; }

class DecodeDxfEscapesTest : public testing::TestWithParam<EscapeCase> {};

TEST_P(DecodeDxfEscapesTest, DecodesWellFormedEscapesAndLeavesTheRestAsWritten) {
  EXPECT_EQ(DecodeDxfEscapes(GetParam().text, FakeCodePages), GetParam().decoded);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DecodeDxfEscapesTest,
    testing::Values(
        EscapeCase{"no escape", u"A-101 \\P%%d", u"A-101 \\P%%d"},
        EscapeCase{"a title of three", u"\\U+5E73\\U+9762\\U+56F3", u"平面図"},
        EscapeCase{"among other text, small hex digits", u"A-\\U+5e73-1", u"A-平-1"},
        EscapeCase{"exactly four digits are read", u"\\U+00E9F", u"éF"},
        EscapeCase{"fewer than four digits", u"\\U+5E7 x", u"\\U+5E7 x"},
        EscapeCase{"cut at the end", u"A\\U+5E", u"A\\U+5E"},
        EscapeCase{"not a hex digit", u"\\U+5G73", u"\\U+5G73"},
        EscapeCase{"small u is not the escape", u"\\u+5E73", u"\\u+5E73"},
        EscapeCase{"no plus", u"\\U5E73", u"\\U5E73"},
        EscapeCase{"a backslash before an escape", u"\\\\U+5E73", u"\\平"},
        EscapeCase{"a control character stays written", u"\\U+000D\\U+0000", u"\\U+000D\\U+0000"},
        EscapeCase{"a surrogate pair", u"\\U+D842\\U+DFB7\\U+91CE", u"\U00020BB7野"},
        EscapeCase{"a high surrogate alone", u"\\U+D842x", u"\\U+D842x"},
        EscapeCase{"a high surrogate before another high one", u"\\U+D842\\U+D842\\U+DFB7",
                   u"\\U+D842\U00020BB7"},
        EscapeCase{"a low surrogate alone", u"\\U+DFB7", u"\\U+DFB7"},
        EscapeCase{"Shift-JIS", u"\\M+195BD\\M+1955C", u"平表"},
        EscapeCase{"the other pages", u"\\M+5BCFE\\M+2A5AD\\M+3C6F2", u"件平평"},
        EscapeCase{"bytes that are no character", u"\\M+19999", u"\\M+19999"},
        EscapeCase{"the right bytes on another page", u"\\M+595BD", u"\\M+595BD"},
        EscapeCase{"two characters are not one", u"\\M+14142", u"\\M+14142"},
        EscapeCase{"an ASCII result is not a double-byte character", u"\\M+10041", u"\\M+10041"},
        EscapeCase{"page digit outside 1 to 5", u"\\M+095BD\\M+695BD", u"\\M+095BD\\M+695BD"},
        EscapeCase{"cut short", u"\\M+195B", u"\\M+195B"},
        EscapeCase{"both kinds together", u"\\M+18140\\U+5E73", u"\u3000平"}),
    [](const auto& info) {
      std::string name = info.param.what;
      for (auto& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

TEST(DecodeDxfEscapes, WithoutACodePageDecoderOnlyUnicodeEscapesAreDecoded) {
  EXPECT_EQ(DecodeDxfEscapes(u"\\M+195BD\\U+5E73", nullptr), u"\\M+195BD平");
}

TEST(MifCodePage, TheFiveDigitsOfTheFormat) {
  EXPECT_EQ(MifCodePage(u'1'), 932u);
  EXPECT_EQ(MifCodePage(u'2'), 950u);
  EXPECT_EQ(MifCodePage(u'3'), 949u);
  EXPECT_EQ(MifCodePage(u'4'), 1361u);
  EXPECT_EQ(MifCodePage(u'5'), 936u);
  EXPECT_EQ(MifCodePage(u'0'), 0u);
  EXPECT_EQ(MifCodePage(u'6'), 0u);
  EXPECT_EQ(MifCodePage(u'A'), 0u);
}

TEST(DetectDxfBom, RecognisesTheThreeMarksOnly) {
  EXPECT_EQ(DetectDxfBom("\xEF\xBB\xBF  0").encoding, DxfEncoding::Utf8);
  EXPECT_EQ(DetectDxfBom("\xEF\xBB\xBF  0").length, 3u);
  EXPECT_EQ(DetectDxfBom("\xFF\xFE\x30\x00"sv).encoding, DxfEncoding::Utf16Le);
  EXPECT_EQ(DetectDxfBom("\xFE\xFF\x00\x30"sv).encoding, DxfEncoding::Utf16Be);
  EXPECT_EQ(DetectDxfBom("\xFE\xFF").length, 2u);
  EXPECT_EQ(DetectDxfBom("\xEF\xBB  0").encoding, DxfEncoding::Ansi);
  EXPECT_EQ(DetectDxfBom("\xFF").encoding, DxfEncoding::Ansi);
  EXPECT_EQ(DetectDxfBom("").length, 0u);
}

TEST(DecodeUtf16, ReadsBothByteOrdersAndDropsAnOddByte) {
  EXPECT_EQ(DecodeUtf16("\x33\x56\x41\x00\x7F"sv, false), u"\u5633A");
  EXPECT_EQ(DecodeUtf16("\x56\x33\x00\x41\x7F"sv, true), u"\u5633A");
}

}  // namespace
}  // namespace sm
