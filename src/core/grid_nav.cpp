#include "core/grid_nav.h"

#include <algorithm>

namespace sm {

std::int32_t FullyVisibleCells(std::int32_t clientExtent, std::int32_t cellExtent, std::int32_t lineWidth) {
  const std::int64_t step = static_cast<std::int64_t>(cellExtent) + lineWidth;
  if (step <= 0) return 1;
  const std::int64_t fit = (static_cast<std::int64_t>(clientExtent) + lineWidth) / step;
  return static_cast<std::int32_t>(std::max<std::int64_t>(1, fit));
}

std::int32_t ClampFirstVisible(std::int32_t first, std::int32_t count, std::int32_t visible) {
  const std::int32_t last = std::max(0, count - std::max(1, visible));
  return std::clamp(first, 0, last);
}

std::int32_t ScrollIntoView(std::int32_t current, std::int32_t first, std::int32_t count,
                            std::int32_t visible) {
  visible = std::max(1, visible);
  if (current < first) first = current;
  else if (current >= first + visible) first = current - visible + 1;
  return ClampFirstVisible(first, count, visible);
}

std::int32_t CellAtOffset(std::int32_t offset, std::int32_t first, std::int32_t count,
                          std::int32_t cellExtent, std::int32_t lineWidth) {
  const std::int64_t step = static_cast<std::int64_t>(cellExtent) + lineWidth;
  if (offset < 0 || step <= 0) return -1;
  const std::int64_t index = first + offset / step;
  return index < count ? static_cast<std::int32_t>(index) : -1;
}

std::int32_t CellOffset(std::int32_t index, std::int32_t first, std::int32_t cellExtent,
                        std::int32_t lineWidth) {
  return (index - first) * (cellExtent + lineWidth);
}

GridCell MoveByKey(GridKey key, bool ctrl, GridCell c, std::int32_t colCount, std::int32_t rowCount,
                   std::int32_t visibleRows) {
  if (colCount <= 0 || rowCount <= 0) return c;
  const std::int32_t page = std::max(1, visibleRows);
  switch (key) {
    case GridKey::Left: c.col -= 1; break;
    case GridKey::Right: c.col += 1; break;
    case GridKey::Up: c.row -= 1; break;
    case GridKey::Down: c.row += 1; break;
    case GridKey::PageUp: c.row -= page; break;
    case GridKey::PageDown: c.row += page; break;
    case GridKey::Home:
      c.col = 0;
      if (ctrl) c.row = 0;
      break;
    case GridKey::End:
      c.col = colCount - 1;
      if (ctrl) c.row = rowCount - 1;
      break;
  }
  c.col = std::clamp(c.col, 0, colCount - 1);
  c.row = std::clamp(c.row, 0, rowCount - 1);
  return c;
}

}  // namespace sm
