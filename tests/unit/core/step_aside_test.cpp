#include "core/step_aside.h"

#include <gtest/gtest.h>

namespace sm {
namespace {

// The grab area of a 240 x 168 thumbnail in the middle of a 1600 x 900 view.
constexpr ViewRect kArea{780, 516, 1020, 684};

struct StepCase {
  const char* what;
  ViewRect window;
  StepOffset expected;
};

class StepAsideTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepAsideTest, ShortestMoveOffTheArea) {
  const auto& c = GetParam();
  const StepOffset got = StepAsideOffset(c.window, kArea);
  EXPECT_EQ(got, c.expected) << "dx " << got.dx << " dy " << got.dy;
  const ViewRect moved{c.window.left + got.dx, c.window.top + got.dy, c.window.right + got.dx,
                       c.window.bottom + got.dy};
  EXPECT_FALSE(Overlaps(moved, kArea));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StepAsideTest,
    ::testing::Values(
        StepCase{"beside the area, touching its left edge", {500, 500, 780, 700}, {0, 0}},
        StepCase{"below the area, touching its bottom edge", {700, 684, 1100, 900}, {0, 0}},
        StepCase{"empty window", {900, 600, 900, 600}, {0, 0}},
        StepCase{"one pixel over the left edge", {500, 500, 781, 700}, {-1, 0}},
        StepCase{"one pixel over the right edge", {1019, 500, 1300, 700}, {1, 0}},
        StepCase{"one pixel over the top edge", {700, 300, 1100, 517}, {0, -1}},
        StepCase{"one pixel over the bottom edge", {700, 683, 1100, 900}, {0, 1}},
        StepCase{"tall window over the middle goes left (tie with right)", {800, 0, 1000, 1080}, {-220, 0}},
        StepCase{"wide window over the middle goes up (shorter than sideways)", {0, 520, 1920, 620}, {0, -104}},
        StepCase{"window around the whole area", {0, 0, 1920, 1080}, {0, -564}},
        StepCase{"far-off coordinates do not wrap", {-2000000000, 600, 2000000000, 700}, {0, 84}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace sm
