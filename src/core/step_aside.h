#pragma once
// Where one of the program's own windows goes for the moment of a screen grab when it
// cannot simply be left out of the copy: the shortest move that takes it off the grabbed
// area, so that it stays as close to where the user put it as it can.
#include <cstdint>
#include <vector>

#include "core/capture_geometry.h"  // ViewRect

namespace sm {

struct StepOffset {
  std::int32_t dx = 0, dy = 0;
  bool operator==(const StepOffset&) const = default;
};

// True when the two rectangles share at least one pixel (right and bottom exclusive).
bool Overlaps(const ViewRect& a, const ViewRect& b);

// {0, 0} when the window does not overlap the area; otherwise the shortest of the four
// straight moves (left, right, up, down, preferred in this order on a tie) that leave
// it clear of the area.
StepOffset StepAsideOffset(const ViewRect& window, const ViewRect& area);

// The same on a desktop of several monitors (their whole areas, in the system's order): the
// window keeps to its monitor, the one that holds most of it, so that Windows does not give
// it another monitor's DPI and size. Among the four moves it takes, in this order, the
// shortest of those after which no more of the window lies off that monitor than before;
// else of those after which that monitor still holds most of it; else of all four. With
// no monitor known, or none under the window, the rule above.
StepOffset StepAsideOffset(const ViewRect& window, const ViewRect& area, const std::vector<ViewRect>& monitors);

}  // namespace sm
