#pragma once
// Reading a DXF file's lines through one small reused buffer.
//
// Scanning a file as it is read keeps the bytes in the processor's cache: the
// buffer is refilled in place, so no fresh memory is touched however large the
// file. The buffer grows only for a line longer than itself, and never past
// kMaxLineBytes, so the memory used does not depend on the file's size.
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "core/byte_source.h"
#include "core/dxf_text.h"

namespace sm {

// A line longer than StreamLines::kMaxLineBytes. A DXF line is a group code or one
// value, far shorter than that; a file with such a line is not one to read, and holding
// the line whole would take memory without end (a file with no line end at all).
struct DxfLineTooLong : std::runtime_error {
  explicit DxfLineTooLong(std::size_t startByte);
  std::size_t startByte;  // where the line starts, counted after the skipped bytes
};

// The lines of a byte source, split as ByteLines splits them. A line's view is
// valid until the next call of Next.
class StreamLines {
 public:
  static constexpr std::size_t kChunk = 256 * 1024;
  // The bound on a line: the buffer grows to hold a long line, with its line end, up to
  // this size and no further; a longer one raises DxfLineTooLong.
  static constexpr std::size_t kMaxLineBytes = 4 * 1024 * 1024;

  // skip: bytes at the start that are not text (a byte-order mark). The source
  // must stand at its first byte.
  StreamLines(ByteSource& source, std::size_t skip, std::size_t chunk = kChunk);

  bool Next(std::string_view& line) {
    while (!lines_.Next(line)) {
      if (lastPiece_ || lines_.Ended()) return false;
      Advance();
    }
    return true;
  }

  // Rewinds the source and goes back to the first line.
  void Restart();

 private:
  void Start();
  // Keeps the unfinished line, reads on, and hands the complete lines to lines_.
  void Advance();

  ByteSource& source_;
  std::size_t skip_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_;
  std::size_t filled_ = 0;  // bytes in the buffer
  std::size_t cut_ = 0;     // end of the complete lines handed to lines_
  std::size_t passed_ = 0;  // bytes of the text before the buffer's first byte
  std::size_t toSkip_ = 0;
  bool lastPiece_ = false;
  ByteLines lines_{std::string_view(), false};
};

}  // namespace sm
