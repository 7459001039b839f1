#include "core/grid_layout.h"

#include <algorithm>

namespace sm {

GridSize LayoutGrid(std::int64_t n, std::int32_t gridOuterWidth, std::int32_t defaultColWidth,
                    GridSize current) {
  if (n <= 0) return current;
  std::int64_t cols = defaultColWidth > 0 ? (static_cast<std::int64_t>(gridOuterWidth) - 23) / defaultColWidth : 1;
  if (cols <= 0) cols = 1;  // a negative width (grid narrower than 23) also gets one column
  std::int64_t rows = n / cols + (n % cols > 0 ? 1 : 0);
  return {static_cast<std::int32_t>(cols), static_cast<std::int32_t>(rows)};
}

CellPaintPlan PlanCell(const CellRect& r, std::int32_t colW, std::int32_t rowH, std::int32_t w,
                       std::int32_t h, std::int32_t t1, std::int32_t t2, bool showComment) {
  CellPaintPlan p{};
  p.bandHeight = showComment ? t2 : t1;
  // C++ integer division truncates toward zero, as the layout wants: (240 - 241) / 2 == 0.
  p.thumbX = r.left + (colW - w) / 2;
  p.thumbY = r.top + p.bandHeight + (rowH - h - p.bandHeight) / 2;
  p.band = {r.left + 1, r.top + 1, r.right - 1, r.top + p.bandHeight + 1};
  p.nameX = r.left + 3;
  p.nameY = r.top + 3;
  p.commentX = r.left + 3;
  p.commentY = r.top + t1 + 4;
  return p;
}

bool DuplicateMarkCorners(const CellRect& band, CellPoint (&corners)[3]) {
  constexpr std::int32_t kSide = 10;
  // The outline takes the band's first and last row and column.
  const std::int32_t right = band.right - 2, top = band.top + 1;
  const std::int32_t room = std::min(band.right - band.left, band.bottom - band.top) - 2;
  const std::int32_t side = std::min(kSide, room);
  if (side < 3) return false;
  corners[0] = {right - side + 1, top};
  corners[1] = {right, top};
  corners[2] = {right, top + side - 1};
  return true;
}

}  // namespace sm
