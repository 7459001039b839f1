#include "core/dxf_stream.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace sm {

namespace {

// Offset just after the last certain line end of buf[0, n): an LF, a CR whose next
// byte is known (and so is not an LF), or a NUL, after which nothing counts. 0 when
// there is none yet.
std::size_t AfterLastLineEnd(const char* buf, std::size_t n) {
  for (std::size_t i = n; i-- > 0;) {
    const char c = buf[i];
    if (c == '\n' || c == '\0' || (c == '\r' && i + 1 < n)) return i + 1;
  }
  return 0;
}

}  // namespace

DxfLineTooLong::DxfLineTooLong(std::size_t start)
    : std::runtime_error("a line longer than " + std::to_string(StreamLines::kMaxLineBytes) +
                         " bytes (from byte " + std::to_string(start) + ")"),
      startByte(start) {}

StreamLines::StreamLines(ByteSource& source, std::size_t skip, std::size_t chunk)
    : source_(source), skip_(skip), buffer_(new char[chunk]), capacity_(chunk) {
  Start();
}

void StreamLines::Restart() {
  source_.Rewind();
  Start();
}

void StreamLines::Start() {
  filled_ = cut_ = passed_ = 0;
  toSkip_ = skip_;
  lastPiece_ = false;
  lines_ = ByteLines(std::string_view(), false);
}

void StreamLines::Advance() {
  char* buf = buffer_.get();
  filled_ -= cut_;
  std::memmove(buf, buf + cut_, filled_);
  passed_ += cut_;
  cut_ = 0;
  for (;;) {
    if (filled_ == capacity_) {
      // A line longer than the buffer: make room for it, up to the bound.
      if (capacity_ >= kMaxLineBytes) throw DxfLineTooLong(passed_);
      const std::size_t larger_capacity = std::min(capacity_ * 2, kMaxLineBytes);
      std::unique_ptr<char[]> larger(new char[larger_capacity]);
      std::memcpy(larger.get(), buf, filled_);
      buffer_ = std::move(larger);
      buf = buffer_.get();
      capacity_ = larger_capacity;
    }
    const std::size_t got = source_.Read(buf + filled_, capacity_ - filled_);
    if (got == 0) {
      lastPiece_ = true;
      cut_ = filled_;
      lines_ = ByteLines(std::string_view(buf, filled_), true);
      return;
    }
    filled_ += got;
    if (toSkip_ > 0) {
      const std::size_t drop = std::min(toSkip_, filled_);
      std::memmove(buf, buf + drop, filled_ - drop);
      filled_ -= drop;
      toSkip_ -= drop;
    }
    cut_ = AfterLastLineEnd(buf, filled_);
    if (cut_ > 0) {
      lines_ = ByteLines(std::string_view(buf, cut_), false);
      return;
    }
  }
}

}  // namespace sm
