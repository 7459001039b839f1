#include "core/grid_layout.h"

#include <gtest/gtest.h>

namespace sm {
namespace {

struct LayoutCase {
  std::int64_t n;
  std::int32_t outerWidth;
  GridSize expected;
};

class LayoutTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTable, ColumnsAndRows) {
  const auto& c = GetParam();
  auto got = LayoutGrid(c.n, c.outerWidth, 240, GridSize{2, 2});
  EXPECT_EQ(got.cols, c.expected.cols) << "n=" << c.n << " width=" << c.outerWidth;
  EXPECT_EQ(got.rows, c.expected.rows) << "n=" << c.n << " width=" << c.outerWidth;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutTable,
    ::testing::Values(LayoutCase{5, 763, {3, 2}},     // (763-23) div 240 = 3
                      LayoutCase{6, 763, {3, 2}},
                      LayoutCase{7, 763, {3, 3}},
                      LayoutCase{4, 262, {1, 4}},     // narrower than 263: one column
                      LayoutCase{4, 263, {1, 4}},
                      LayoutCase{4, 503, {2, 2}},
                      LayoutCase{1, 5000, {20, 1}},
                      LayoutCase{0, 763, {2, 2}},     // no thumbnails: counts kept
                      LayoutCase{3, 10, {1, 3}}));

struct CellCase {
  const char* label;
  std::int32_t w, h;
  bool showComment;
  std::int32_t thumbX, thumbY, bandBottom;
};

class CellTable : public ::testing::TestWithParam<CellCase> {};

TEST_P(CellTable, Placement) {
  const auto& c = GetParam();
  const CellRect cell{480, 188, 720, 376};
  auto p = PlanCell(cell, 240, 188, c.w, c.h, 20, 42, c.showComment);
  EXPECT_EQ(p.thumbX - cell.left, c.thumbX) << c.label;
  EXPECT_EQ(p.thumbY - cell.top, c.thumbY) << c.label;
  EXPECT_EQ(p.band.bottom - cell.top, c.bandBottom) << c.label;
  EXPECT_EQ(p.band.left, cell.left + 1);
  EXPECT_EQ(p.band.top, cell.top + 1);
  EXPECT_EQ(p.band.right, cell.right - 1);
  EXPECT_EQ(p.nameX - cell.left, 3);
  EXPECT_EQ(p.nameY - cell.top, 3);
  EXPECT_EQ(p.commentY - cell.top, 24);  // always below TitleHeight1
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CellTable,
    ::testing::Values(CellCase{"defaults", 240, 168, false, 0, 20, 21},
                      CellCase{"comment line shown: thumbnail from row 31", 240, 168, true, 0, 31, 43},
                      CellCase{"241 wide truncates toward zero", 241, 168, false, 0, 20, 21},
                      CellCase{"300 wide overhangs 30 to the left", 300, 168, false, -30, 20, 21},
                      CellCase{"small thumbnail is centred", 100, 100, false, 70, 54, 21}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(DuplicateMarkCorners, TopRightCornerInsideTheBandOutline) {
  // The default band of a cell at (480, 188): 481..718 wide, rows 189..208.
  CellPoint corners[3];
  ASSERT_TRUE(DuplicateMarkCorners({481, 189, 719, 209}, corners));
  EXPECT_EQ(corners[0], (CellPoint{708, 190}));
  EXPECT_EQ(corners[1], (CellPoint{717, 190}));  // right angle; the outline is column 718, row 189
  EXPECT_EQ(corners[2], (CellPoint{717, 199}));
}

TEST(DuplicateMarkCorners, ShrinksWithALowBandAndVanishesWithoutRoom) {
  CellPoint corners[3];
  ASSERT_TRUE(DuplicateMarkCorners({0, 0, 238, 7}, corners));  // TitleHeight1 6: five rows inside
  EXPECT_EQ(corners[0], (CellPoint{232, 1}));
  EXPECT_EQ(corners[2], (CellPoint{236, 5}));
  EXPECT_FALSE(DuplicateMarkCorners({0, 0, 238, 4}, corners));
  EXPECT_FALSE(DuplicateMarkCorners({0, 0, 238, -20}, corners));  // a negative title height
  EXPECT_FALSE(DuplicateMarkCorners({0, 0, 4, 21}, corners));
}

}  // namespace
}  // namespace sm
