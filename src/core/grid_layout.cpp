#include "core/grid_layout.h"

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

}  // namespace sm
