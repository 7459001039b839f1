#include "core/step_aside.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Two 1920 x 1080 monitors side by side and one above the left one.
constexpr ViewRect kLeftMonitor{0, 0, 1920, 1080};
constexpr ViewRect kRightMonitor{1920, 0, 3840, 1080};
constexpr ViewRect kAboveMonitor{0, -1080, 1920, 0};

struct MonitorStepCase {
  const char* label;
  std::vector<ViewRect> monitors;
  ViewRect window, area;
  StepOffset expected;
};

class StepAsideOnMonitorsTest : public ::testing::TestWithParam<MonitorStepCase> {};

TEST_P(StepAsideOnMonitorsTest, KeepsTheWindowOnItsMonitor) {
  const auto& c = GetParam();
  const StepOffset got = StepAsideOffset(c.window, c.area, c.monitors);
  EXPECT_EQ(got, c.expected) << "dx " << got.dx << " dy " << got.dy;
  const ViewRect moved{c.window.left + got.dx, c.window.top + got.dy, c.window.right + got.dx, c.window.bottom + got.dy};
  EXPECT_FALSE(Overlaps(moved, c.area));
}

INSTANTIATE_TEST_SUITE_P(
    Table, StepAsideOnMonitorsTest,
    ::testing::Values(
        // Right would be 300 and cross onto the other monitor; up stays wholly on this one.
        MonitorStepCase{"ShortestWayLeavesTheMonitorSoItGoesUp", {kLeftMonitor, kRightMonitor},
                        {1600, 350, 1900, 750}, {1500, 400, 1900, 700}, {0, -350}},
        MonitorStepCase{"TheSameWithoutMonitorsTakesTheShortest", {}, {1600, 350, 1900, 750},
                        {1500, 400, 1900, 700}, {300, 0}},
        // Half over the edge onto the right monitor: moves that keep its share on the left one.
        MonitorStepCase{"HangingOverTheEdgeKeepsItsShare", {kLeftMonitor, kRightMonitor},
                        {1700, 300, 2100, 700}, {1600, 400, 1800, 600}, {0, -300}},
        // No move keeps all of it; up would hand most of it to the monitor above, right to
        // the right one: down keeps most of it here.
        MonitorStepCase{"FullWidthWindowGoesWhereItsMonitorKeepsMostOfIt",
                        {kLeftMonitor, kRightMonitor, kAboveMonitor}, {0, 100, 1920, 1000}, {800, 200, 1100, 900},
                        {0, 800}},
        // Every move leaves the monitor: the shortest, up before down.
        MonitorStepCase{"NoMoveStaysOnTheMonitor", {{0, 0, 800, 600}, {800, 0, 2720, 1080}}, {0, 0, 800, 600},
                        {0, 0, 800, 600}, {0, -600}},
        MonitorStepCase{"OnNoMonitorTakesTheShortest", {kLeftMonitor}, {5000, 100, 5400, 500},
                        {5300, 150, 5600, 450}, {-100, 0}},
        MonitorStepCase{"FarOffCoordinatesDoNotWrap", {kLeftMonitor}, {-2000000000, 600, 2000000000, 700},
                        {780, 516, 1020, 684}, {0, 84}}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace sm
