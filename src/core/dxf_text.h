#pragma once
// Reading a DXF file's bytes as text lines without copying them.
//
// The DXF that the CAD program writes can be hundreds of megabytes, and the
// attribute scan looks at only a handful of its lines. So the bytes stay where
// they are: a line is a view into the buffer, and only the few lines that are
// compared with user-given names or returned are ever decoded to UTF-16.
// Byte-oriented encodings (UTF-8 and every Windows ANSI code page, DBCS ones
// included, whose trail bytes are 0x40 or above) never put CR, LF or NUL inside
// a character, so they are split on bytes; UTF-16 files are decoded once and
// split on code units.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/text.h"

namespace sm {

// Windows code page 1252, for where no system ANSI code page exists. Bytes that
// the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1
// control of the same value, as MultiByteToWideChar does.
WString DecodeCp1252(std::string_view bytes);

// Decodes the bytes of one character of a double-byte Windows code page (932, 936, 949,
// 950 or 1361); gives nothing for bytes that are not a character of that page.
using CodePageDecoder = std::function<WString(unsigned codePage, std::string_view bytes)>;

// The code page of the digit n of a "\M+nXXXX" escape: 1 932 (Shift-JIS), 2 950 (Big 5),
// 3 949 (Wansung), 4 1361 (Johab), 5 936 (GB 2312); 0 for any other character.
unsigned MifCodePage(char16_t digit);

// Text of an export as the drawing meant it. Exports in a code page (the 2004 format and
// older) write a character that the page cannot hold as "\U+XXXX" (its UTF-16 code unit in
// four hex digits; a character beyond U+FFFF as the escapes of its two surrogates), and old
// ones a double-byte character of an East Asian page as "\M+nXXXX" (n the page as
// MifCodePage reads it, XXXX its lead and trail byte), whatever the file's own code page.
// Both are decoded here; "U" and "M" are upper case, the hex digits of either case, and
// exactly four of them are read. An escape that is malformed (fewer hex digits, a page
// digit outside 1..5, a surrogate without its partner, a control character, bytes that are
// no character of the page or no decodeCodePage at all) stays as it is written.
WString DecodeDxfEscapes(WString text, const CodePageDecoder& decodeCodePage);

enum class DxfEncoding { Ansi, Utf8, Utf16Le, Utf16Be };

// The encoding a file's byte-order mark announces (Ansi when there is none) and
// the length of the mark.
struct DxfBom {
  DxfEncoding encoding;
  std::size_t length;
};
DxfBom DetectDxfBom(std::string_view fileBytes);

// The code units of UTF-16 bytes in the given order; an odd last byte is dropped.
std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian);

// Splits bytes into lines. A line ends at CR LF, a lone CR or a lone LF; a line
// break at the very end adds no empty line; a NUL byte ends the text.
//
// The bytes are examined 64 at a time into a mask of line ends (LF, NUL, and CR
// not followed by LF), so that a line costs a bit scan and not a byte loop; a
// DXF file's lines are short, a few bytes each, and there are millions of them.
class ByteLines {
 public:
  // lastPiece false: more text follows, and the piece given ends right after a
  // line end (a lone CR in it is known not to be the first half of a CR LF).
  explicit ByteLines(std::string_view text, bool lastPiece = true)
      : data_(text.data()), size_(text.size()), end_(text.size()), lastPiece_(lastPiece) {}

  // The next line (without its break); false when the text has no more lines.
  bool Next(std::string_view& line) {
    if (next_ >= end_) return false;
    while (mask_ == 0) {
      if (!Refill()) {
        if (!lastPiece_) return false;
        line = std::string_view(data_ + next_, end_ - next_);
        next_ = end_;
        return true;
      }
    }
    const std::size_t at = blockStart_ + static_cast<std::size_t>(LowestBit(mask_));
    mask_ &= mask_ - 1;
    const char c = data_[at];
    if (c == '\0') return EndAtNul(at, line);
    std::size_t stop = at;
    if (c == '\n' && at > next_ && data_[at - 1] == '\r') --stop;
    line = std::string_view(data_ + next_, stop - next_);
    next_ = at + 1;
    return true;
  }

  // Whether a NUL has ended the text.
  bool Ended() const { return end_ < size_; }

  // Goes back to the first line.
  void Restart() { *this = ByteLines(std::string_view(data_, size_), lastPiece_); }

 private:
  static int LowestBit(std::uint64_t mask) {
#if defined(__GNUC__) || defined(__clang__)
    return __builtin_ctzll(mask);
#else
    int n = 0;
    while (!(mask & 1)) {
      mask >>= 1;
      ++n;
    }
    return n;
#endif
  }
  // Loads the mask of the next block; false when no block is left.
  bool Refill();
  bool EndAtNul(std::size_t at, std::string_view& line);

  const char* data_;
  std::size_t size_;           // the whole buffer
  std::size_t next_ = 0;       // where the next line starts
  std::size_t end_;            // end of the text; moves back to a NUL once one is seen
  std::size_t blockStart_ = 0;  // offset of the block that mask_ describes
  std::size_t blockEnd_ = 0;    // offset of the next block to examine
  std::uint64_t mask_ = 0;     // line ends in the block not yet consumed
  bool lastPiece_;
};

// The same splitting over UTF-16 code units (a NUL unit ends the text).
class Utf16Lines {
 public:
  explicit Utf16Lines(std::u16string_view text) : text_(text), whole_(text) {}
  bool Next(std::u16string_view& line);
  void Restart() { *this = Utf16Lines(whole_); }

 private:
  std::u16string_view text_;
  std::u16string_view whole_;
  std::size_t next_ = 0;
};

}  // namespace sm
