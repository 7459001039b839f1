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
};

// A window's outer bounds: top-left and size, as the settings file keeps them.
struct PixelBox {
  std::int32_t left = 0, top = 0, width = 0, height = 0;
};

struct PixelPoint {
  std::int32_t x = 0, y = 0;
  bool operator==(const PixelPoint&) const = default;
};

// When `window` overlaps no monitor's work area: the top-left that puts it into the work
// area of the nearest monitor (inside as far as its size allows, else at the area's
// top-left). Nothing when it overlaps one, or when no monitor is known.
std::optional<PixelPoint> PlaceOnWorkArea(const PixelBox& window, const std::vector<MonitorArea>& monitors);

// A window placement's normal rectangle is in workspace coordinates: relative to the work
// area of the window's monitor, so off by the task bar when that stands top or left.
PixelRect WorkspaceToScreen(const PixelRect& workspace, const MonitorArea& monitor);

}  // namespace sm
