#pragma once
// Arithmetic of the draw grid that does not need a window: which cells fit, where the
// view may scroll, which cell a point hits and where a key moves the current cell.
// Cells are separated by one-pixel grid lines that belong to the cell before them.
#include <cstdint>

namespace sm {

// How many whole cells of `cellExtent` pixels (plus their grid line) fit into
// `clientExtent` pixels; the line after the last one need not fit. At least 1.
std::int32_t FullyVisibleCells(std::int32_t clientExtent, std::int32_t cellExtent, std::int32_t lineWidth = 1);

// The first shown cell kept inside 0 .. count - visible (0 when everything fits).
std::int32_t ClampFirstVisible(std::int32_t first, std::int32_t count, std::int32_t visible);

// The first shown cell after the minimum scroll that brings `current` into view.
std::int32_t ScrollIntoView(std::int32_t current, std::int32_t first, std::int32_t count,
                            std::int32_t visible);

// Cell index under a client coordinate when the view starts at `first`, or -1 when the
// coordinate lies before the grid or past its last cell.
std::int32_t CellAtOffset(std::int32_t offset, std::int32_t first, std::int32_t count,
                          std::int32_t cellExtent, std::int32_t lineWidth = 1);

// Client coordinate of the left (or top) edge of a cell; cells before `first` lie at
// negative offsets.
std::int32_t CellOffset(std::int32_t index, std::int32_t first, std::int32_t cellExtent,
                        std::int32_t lineWidth = 1);

enum class GridKey { Left, Right, Up, Down, PageUp, PageDown, Home, End };

struct GridCell {
  std::int32_t col = 0;
  std::int32_t row = 0;
  friend bool operator==(const GridCell&, const GridCell&) = default;
};

// The current cell after a key press. Moves stop at the edges; a page is the number of
// rows in view. Home and End go to the first and last column, with Ctrl also to the
// first and last row.
GridCell MoveByKey(GridKey key, bool ctrl, GridCell current, std::int32_t colCount,
                   std::int32_t rowCount, std::int32_t visibleRows);

}  // namespace sm
