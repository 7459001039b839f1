#pragma once
// A file read in pieces: what the DXF stream reads from, and what the file seam opens.
#include <cstddef>

namespace sm {

// Supplies a file's bytes in order.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Fills up to size bytes of buffer and returns how many; 0 only at the end of
  // the file. Throws when the file cannot be read.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
  // Starts again at the first byte.
  virtual void Rewind() = 0;
};

}  // namespace sm
