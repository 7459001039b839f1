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
#include <string_view>

#include "core/text.h"

namespace sm {

// Windows code page 1252, for where no system ANSI code page exists. Bytes that
// the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1
// control of the same value, as MultiByteToWideChar does.
WString DecodeCp1252(std::string_view bytes);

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
// Copying a ByteLines keeps its position, so a copy can re-read from there.
class ByteLines {
 public:
  explicit ByteLines(std::string_view text) : data_(text.data()), end_(text.size()) {}
  // The next line (without its break); false when the text has no more lines.
  bool Next(std::string_view& line);

 private:
  const char* data_;
  std::size_t next_ = 0;       // where the next line starts
  std::size_t end_;            // end of the text; moves back to a NUL once one is seen
  std::size_t blockStart_ = 0;  // offset of the block that mask_ describes
  std::size_t blockEnd_ = 0;    // offset of the next block to examine
  std::uint64_t mask_ = 0;     // CR, LF and NUL positions of the block not yet consumed
};

// The same splitting over UTF-16 code units (a NUL unit ends the text).
class Utf16Lines {
 public:
  explicit Utf16Lines(std::u16string_view text) : text_(text) {}
  bool Next(std::u16string_view& line);

 private:
  std::u16string_view text_;
  std::size_t next_ = 0;
};

}  // namespace sm
