#include "core/monitor_fit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace sm {
namespace {

// A 1920 x 1080 primary monitor with the task bar at the bottom, and a second monitor of
// the same size on either side; at 96 DPI a caption bar ends 31 pixels below the window's
// top (8 of frame, 23 of caption).
const MonitorArea kPrimary{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 31};
const MonitorArea kRightOfPrimary{{1920, 0, 3840, 1080}, {1920, 0, 3840, 1040}, 31};
const MonitorArea kLeftOfPrimary{{-1920, 0, 0, 1080}, {-1920, 0, 0, 1040}, 31};
const MonitorArea kTaskBarLeft{{0, 0, 1920, 1080}, {60, 0, 1920, 1080}, 31};
// A 2880 x 1620 monitor at 144 DPI right of the primary: its caption bars are 46 high.
const MonitorArea kHighDpiRight{{1920, 0, 4800, 1620}, {1920, 0, 4800, 1560}, 46};

struct PlaceCase {
  const char* label;
  std::vector<MonitorArea> monitors;
  PixelBox window;                  // left, top, width, height
  std::optional<PixelPoint> place;  // nothing: the window stays
};

class WorkAreaPlacement : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(WorkAreaPlacement, MovesOnlyAWindowThatNobodyCanSee) {
  const auto& c = GetParam();
  const auto place = PlaceOnWorkArea(c.window, c.monitors);
  ASSERT_EQ(place.has_value(), c.place.has_value());
  if (place) {
    EXPECT_EQ(place->x, c.place->x);
    EXPECT_EQ(place->y, c.place->y);
  }
}

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

INSTANTIATE_TEST_SUITE_P(
    Table, WorkAreaPlacement,
    ::testing::Values(
        PlaceCase{"OnTheScreenStays", {kPrimary}, {100, 100, 763, 546}, std::nullopt},
        // Less than 100 pixels of caption on the screen: out of reach, brought back.
        PlaceCase{"OverhangingBy20PixelsComesBack", {kPrimary}, {1900, 1000, 763, 546}, PixelPoint{1157, 494}},
        PlaceCase{"HundredPixelsOfCaptionStay", {kPrimary}, {-663, 100, 763, 546}, std::nullopt},
        PlaceCase{"NinetyNinePixelsOfCaptionComeBack", {kPrimary}, {-664, 100, 763, 546}, PixelPoint{0, 100}},
        PlaceCase{"NarrowWindowNeedsItsWholeCaption", {kPrimary}, {-1, 100, 60, 300}, PixelPoint{0, 100}},
        PlaceCase{"NarrowWindowWhollyOnTheScreenStays", {kPrimary}, {0, 100, 60, 300}, std::nullopt},
        PlaceCase{"CaptionAboveTheTopComesBack", {kPrimary}, {100, -5, 763, 546}, PixelPoint{100, 0}},
        PlaceCase{"CaptionJustFitsAboveTheTaskBar", {kPrimary}, {100, 1009, 763, 546}, std::nullopt},
        PlaceCase{"CaptionOnePixelIntoTheTaskBar", {kPrimary}, {100, 1010, 763, 546}, PixelPoint{100, 494}},
        // 60 pixels on each of two monitors: no one work area holds 100 of them.
        PlaceCase{"CaptionSplitOverTwoMonitors", {kPrimary, kRightOfPrimary}, {1860, 100, 120, 400},
                  PixelPoint{1800, 100}},
        PlaceCase{"CaptionAcrossTwoMonitorsWithEnoughOnOne", {kPrimary, kRightOfPrimary}, {1800, 100, 763, 400},
                  std::nullopt},
        // The same distance above the task bar holds a caption at 96 DPI, not at 144.
        PlaceCase{"ThirtyFivePixelsAboveTheTaskBarAt96Dpi", {kPrimary, kHighDpiRight}, {100, 1005, 763, 546},
                  std::nullopt},
        PlaceCase{"ThirtyFivePixelsAboveTheTaskBarAt144Dpi", {kPrimary, kHighDpiRight}, {2000, 1525, 763, 546},
                  PixelPoint{2000, 1560 - 546}},
        PlaceCase{"FortySixPixelsAboveTheTaskBarAt144Dpi", {kPrimary, kHighDpiRight}, {2000, 1514, 763, 546},
                  std::nullopt},
        PlaceCase{"NegativeBothWays", {kPrimary}, {-2000, -1500, 763, 546}, PixelPoint{0, 0}},
        PlaceCase{"NegativeLeftKeepsItsTop", {kPrimary}, {-5000, 100, 763, 546}, PixelPoint{0, 100}},
        // Where the correction puts a window wider than the screen: (1920 + 3000) div 2.
        PlaceCase{"WiderThanTheScreen", {kPrimary}, {2460, 10, 3000, 546}, PixelPoint{0, 10}},
        PlaceCase{"HugeSizeDoesNotOverflow", {kPrimary}, {1073742783, 0, kMax, kMax}, PixelPoint{0, 0}},
        // Right and bottom are exclusive: touching the area from outside is not overlapping it.
        PlaceCase{"TouchingTheLeftEdgeFromOutside", {kPrimary}, {-763, 100, 763, 546}, PixelPoint{0, 100}},
        PlaceCase{"OnePixelInsideTheLeftEdge", {kPrimary}, {-762, 100, 763, 546}, PixelPoint{0, 100}},
        PlaceCase{"OnTheTaskBarOnly", {kPrimary}, {100, 1040, 763, 546}, PixelPoint{100, 1040 - 546}},
        PlaceCase{"OnePixelAboveTheTaskBar", {kPrimary}, {100, 1039, 763, 546}, PixelPoint{100, 1040 - 546}},
        PlaceCase{"TaskBarOnTheLeft", {kTaskBarLeft}, {-2000, -1500, 763, 546}, PixelPoint{60, 0}},
        PlaceCase{"OnASecondMonitorStays", {kPrimary, kLeftOfPrimary}, {-1500, 100, 763, 546}, std::nullopt},
        PlaceCase{"NearestIsTheSecondMonitor", {kPrimary, kRightOfPrimary}, {5000, 200, 763, 546},
                  PixelPoint{3840 - 763, 200}},
        PlaceCase{"NearestIsThePrimary", {kPrimary, kRightOfPrimary}, {-3000, 200, 763, 546}, PixelPoint{0, 200}},
        PlaceCase{"NoMonitorKnown", {}, {-2000, -1500, 763, 546}, std::nullopt}),
    [](const auto& info) { return info.param.label; });

struct WorkspaceCase {
  const char* label;
  MonitorArea monitor;
  PixelRect workspace, screen;
};

class PlacementCoordinates : public ::testing::TestWithParam<WorkspaceCase> {};

TEST_P(PlacementCoordinates, WorkspaceToScreenAddsTheTaskBarOffset) {
  const auto& c = GetParam();
  EXPECT_EQ(WorkspaceToScreen(c.workspace, c.monitor), c.screen);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlacementCoordinates,
    ::testing::Values(
        WorkspaceCase{"TaskBarBottom", kPrimary, {100, 50, 863, 596}, {100, 50, 863, 596}},
        WorkspaceCase{"TaskBarLeft", kTaskBarLeft, {100, 50, 863, 596}, {160, 50, 923, 596}},
        WorkspaceCase{"TaskBarTop", {{0, 0, 1920, 1080}, {0, 40, 1920, 1080}}, {100, 50, 863, 596},
                      {100, 90, 863, 636}},
        WorkspaceCase{"SecondMonitorTaskBarLeft", {{-1920, 0, 0, 1080}, {-1860, 0, 0, 1080}},
                      {-1500, 50, -737, 596}, {-1440, 50, -677, 596}}),
    [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace sm
