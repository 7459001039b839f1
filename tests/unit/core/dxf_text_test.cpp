#include "core/dxf_text.h"

#include <gtest/gtest.h>

#include "core/dxf_stream.h"
#include "core/dxf_test_source.h"

#include <algorithm>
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
