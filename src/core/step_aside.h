#pragma once
// Where one of the program's own windows goes for the moment of a screen grab when it
// cannot simply be left out of the copy: the shortest move that takes it off the grabbed
// area, so that it stays as close to where the user put it as it can.
#include <cstdint>

#include "core/capture_geometry.h"  // ViewRect

namespace sm {

struct StepOffset {
  std::int32_t dx = 0, dy = 0;
  bool operator==(const StepOffset&) const = default;
};

// True when the two rectangles share at least one pixel (right and bottom exclusive).
bool Overlaps(const ViewRect& a, const ViewRect& b);

// {0, 0} when the window does not overlap the area; otherwise the shortest of the four
// straight moves (left, right, up, down, preferred in this order on a tie) after which
// it no longer does.
StepOffset StepAsideOffset(const ViewRect& window, const ViewRect& area);

}  // namespace sm
