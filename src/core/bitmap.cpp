#include "core/bitmap.h"

#include <algorithm>

namespace sm {

void Bitmap::SetSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    width_ = height_ = 0;
    pixels_.clear();
    return;
  }
  if (width == width_ && height == height_) return;
  std::vector<std::uint32_t> next(static_cast<std::size_t>(width) * height, 0);
  const int keepW = std::min(width, width_), keepH = std::min(height, height_);
  for (int y = 0; y < keepH; ++y) {
    std::copy_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_, keepW,
                next.begin() + static_cast<std::ptrdiff_t>(y) * width);
  }
  pixels_.swap(next);
  width_ = width;
  height_ = height;
}

void Bitmap::Fill(std::uint32_t rgb) { std::fill(pixels_.begin(), pixels_.end(), rgb); }

}  // namespace sm
