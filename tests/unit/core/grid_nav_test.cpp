#include "core/grid_nav.h"

#include <gtest/gtest.h>

namespace sm {
namespace {

// Cells of 240 x 188 with one-pixel lines, as the thumbnail grid starts.
TEST(GridNavTest, FullyVisibleCellsCountsTheLastLineAsOptional) {
  struct Case { std::int32_t client, cell, expected; };
  const Case cases[] = {
      {455, 188, 2},   // 2 * 189 = 378 fits, 567 does not
      {377, 188, 2},   // two cells exactly, the second line cut off
      {376, 188, 1},   // one pixel short of the second cell
      {188, 188, 1},
      {50, 188, 1},    // a cell taller than the view still counts as one page
      {0, 188, 1},
      {747, 240, 3},   // 3 * 241 - 1 = 722
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FullyVisibleCells(c.client, c.cell), c.expected) << c.client << " / " << c.cell;
  }
}

struct ScrollCase {
  std::int32_t current, first, count, visible, expected;
};

class ScrollIntoViewTest : public testing::TestWithParam<ScrollCase> {};

TEST_P(ScrollIntoViewTest, ScrollsAsLittleAsPossible) {
  const ScrollCase& c = GetParam();
  EXPECT_EQ(ScrollIntoView(c.current, c.first, c.count, c.visible), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScrollIntoViewTest,
                         testing::Values(ScrollCase{1, 0, 10, 2, 0},    // already shown
                                         ScrollCase{2, 0, 10, 2, 1},    // one past the bottom
                                         ScrollCase{9, 0, 10, 2, 8},    // last row at the bottom
                                         ScrollCase{3, 6, 10, 2, 3},    // above the view: to the top
                                         ScrollCase{0, 0, 2, 2, 0},     // everything fits
                                         ScrollCase{5, 0, 10, 1, 5},    // a view of one row
                                         ScrollCase{1, 7, 3, 2, 1},     // stale scroll after shrinking
                                         ScrollCase{0, 4, 3, 5, 0}));   // fits now: back to the start

TEST(GridNavTest, ClampFirstVisibleKeepsTheLastPageFull) {
  EXPECT_EQ(ClampFirstVisible(9, 10, 2), 8);
  EXPECT_EQ(ClampFirstVisible(-3, 10, 2), 0);
  EXPECT_EQ(ClampFirstVisible(5, 3, 4), 0);
  EXPECT_EQ(ClampFirstVisible(4, 10, 0), 4);  // an empty view counts as one cell
}

TEST(GridNavTest, CellAtOffsetGivesTheLineToTheCellBeforeIt) {
  struct Case { std::int32_t offset, first, count, expected; };
  const Case cases[] = {
      {0, 0, 2, 0},   {239, 0, 2, 0},  {240, 0, 2, 0},  // the line after cell 0
      {241, 0, 2, 1}, {481, 0, 2, 1}, {482, 0, 2, -1},  // past the last cell
      {-1, 0, 2, -1},                                    // before the grid
      {10, 3, 5, 3},  {250, 3, 5, 4}, {482, 3, 5, -1},   // scrolled by three cells
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CellAtOffset(c.offset, c.first, c.count, 240), c.expected)
        << "offset " << c.offset << " first " << c.first;
  }
  EXPECT_EQ(CellOffset(4, 3, 240), 241);
  EXPECT_EQ(CellOffset(2, 3, 240), -241);
}

struct KeyCase {
  GridKey key;
  bool ctrl;
  GridCell from, expected;
};

class MoveByKeyTest : public testing::TestWithParam<KeyCase> {};

// A grid of 3 columns and 7 rows with 2 rows in view.
TEST_P(MoveByKeyTest, StaysInsideTheGrid) {
  const KeyCase& c = GetParam();
  const GridCell got = MoveByKey(c.key, c.ctrl, c.from, 3, 7, 2);
  EXPECT_EQ(got.col, c.expected.col);
  EXPECT_EQ(got.row, c.expected.row);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MoveByKeyTest,
    testing::Values(KeyCase{GridKey::Right, false, {1, 1}, {2, 1}},
                    KeyCase{GridKey::Right, false, {2, 1}, {2, 1}},  // no wrap to the next row
                    KeyCase{GridKey::Left, false, {0, 3}, {0, 3}},
                    KeyCase{GridKey::Up, false, {1, 0}, {1, 0}},
                    KeyCase{GridKey::Down, false, {1, 5}, {1, 6}},
                    KeyCase{GridKey::Down, false, {1, 6}, {1, 6}},
                    KeyCase{GridKey::PageDown, false, {2, 1}, {2, 3}},
                    KeyCase{GridKey::PageDown, false, {2, 5}, {2, 6}},
                    KeyCase{GridKey::PageUp, false, {0, 1}, {0, 0}},
                    KeyCase{GridKey::Home, false, {2, 4}, {0, 4}},
                    KeyCase{GridKey::Home, true, {2, 4}, {0, 0}},
                    KeyCase{GridKey::End, false, {0, 4}, {2, 4}},
                    KeyCase{GridKey::End, true, {0, 4}, {2, 6}}));

TEST(GridNavTest, MoveByKeyInAnEmptyGridChangesNothing) {
  EXPECT_EQ(MoveByKey(GridKey::End, true, {0, 0}, 0, 0, 2), (GridCell{0, 0}));
}

}  // namespace
}  // namespace sm
