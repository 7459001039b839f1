#pragma once
// A byte source over a string that hands out its bytes in small uneven pieces, so
// that lines, CR LF pairs and marks fall across the reads.
#include <algorithm>
#include <cstring>
#include <string>

#include "core/dxf_stream.h"

namespace sm {

class PieceSource : public ByteSource {
 public:
  explicit PieceSource(std::string bytes, std::size_t maxPiece = 7)
      : bytes_(std::move(bytes)), maxPiece_(maxPiece) {}

  std::size_t Read(char* buffer, std::size_t size) override {
    // Piece sizes cycle through 1..maxPiece.
    std::size_t n = 1 + (reads_++ % maxPiece_);
    n = std::min({n, size, bytes_.size() - at_});
    std::memcpy(buffer, bytes_.data() + at_, n);
    at_ += n;
    return n;
  }
  void Rewind() override {
    at_ = 0;
    ++rewinds_;
  }
  int rewinds() const { return rewinds_; }
  std::size_t consumed() const { return at_; }

 private:
  std::string bytes_;
  std::size_t maxPiece_;
  std::size_t at_ = 0;
  std::size_t reads_ = 0;
  int rewinds_ = 0;
};

}  // namespace sm
