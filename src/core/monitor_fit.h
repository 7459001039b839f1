#pragma once
// Keeping a window where somebody can see it: the monitors' work areas decide whether a
// stored position is still on the desktop, and where a lost window goes instead.
#include <cstdint>
#include <optional>
#include <vector>

namespace sm {

// Screen pixels; right and bottom exclusive.
struct PixelRect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const PixelRect&) const = default;
};

// One monitor: its whole area and its work area (less the task bar and docked tool bars).
struct MonitorArea {
  PixelRect monitor;
  PixelRect work;
  // From a window's top edge to the bottom of its caption bar (the top frame and the
  // caption) at this monitor's DPI; 0 when unknown, taken as one pixel.
  std::int32_t captionHeight = 0;
};

// A window's outer bounds: top-left and size, as the settings file keeps them.
struct PixelBox {
  std::int32_t left = 0, top = 0, width = 0, height = 0;
};

struct PixelPoint {
  std::int32_t x = 0, y = 0;
  bool operator==(const PixelPoint&) const = default;
};

// The width of caption bar that must lie on one work area for a window to count as
// reachable (or the window's whole width when it is narrower): enough to grab it there.
inline constexpr std::int32_t kReachableCaptionWidth = 100;

// When no piece of the window's caption bar, kReachableCaptionWidth wide (at most the
// window's width) and as high as the caption on that monitor, lies on one monitor's work
// area: the top-left that puts the window into the work area of the nearest monitor
// (inside as far as its size allows, else at the area's top-left). Nothing when such a
// piece lies on one, or when no monitor is known.
std::optional<PixelPoint> PlaceOnWorkArea(const PixelBox& window, const std::vector<MonitorArea>& monitors);

// A window placement's normal rectangle is in workspace coordinates: relative to the work
// area of the window's monitor, so off by the task bar when that stands top or left.
PixelRect WorkspaceToScreen(const PixelRect& workspace, const MonitorArea& monitor);

}  // namespace sm
