#include "core/step_aside.h"

#include <algorithm>
#include <array>

namespace sm {
namespace {

// In 64 bits: a window moved far must not wrap.
struct WideRect {
  std::int64_t left, top, right, bottom;
};

WideRect Wide(const ViewRect& r) { return {r.left, r.top, r.right, r.bottom}; }

// Pixels the two rectangles share.
std::int64_t CommonArea(const WideRect& a, const ViewRect& b) {
  const std::int64_t width = std::min<std::int64_t>(a.right, b.right) - std::max<std::int64_t>(a.left, b.left);
  const std::int64_t height = std::min<std::int64_t>(a.bottom, b.bottom) - std::max<std::int64_t>(a.top, b.top);
  return width > 0 && height > 0 ? width * height : 0;
}

// The monitor that holds most of the window (the first of equals), or -1 for none.
int HomeOf(const WideRect& window, const std::vector<ViewRect>& monitors) {
  int home = -1;
  std::int64_t most = 0;
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    const std::int64_t common = CommonArea(window, monitors[i]);
    if (common > most) {
      most = common;
      home = static_cast<int>(i);
    }
  }
  return home;
}

WideRect Moved(const ViewRect& r, const StepOffset& step) {
  return {std::int64_t{r.left} + step.dx, std::int64_t{r.top} + step.dy, std::int64_t{r.right} + step.dx,
          std::int64_t{r.bottom} + step.dy};
}

}  // namespace

bool Overlaps(const ViewRect& a, const ViewRect& b) {
  return a.left < a.right && a.top < a.bottom && b.left < b.right && b.top < b.bottom && a.left < b.right &&
         b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

StepOffset StepAsideOffset(const ViewRect& window, const ViewRect& area) { return StepAsideOffset(window, area, {}); }

StepOffset StepAsideOffset(const ViewRect& window, const ViewRect& area, const std::vector<ViewRect>& monitors) {
  if (!Overlaps(window, area)) return {};
  // Distances in 64 bits: screen coordinates far apart must not wrap.
  const std::array<std::int64_t, 4> distance{std::int64_t{window.right} - area.left,   // left
                                             std::int64_t{area.right} - window.left,   // right
                                             std::int64_t{window.bottom} - area.top,   // up
                                             std::int64_t{area.bottom} - window.top};  // down
  std::array<StepOffset, 4> steps;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const auto d = static_cast<std::int32_t>(distance[i]);
    steps[i] = i == 0 ? StepOffset{-d, 0} : i == 1 ? StepOffset{d, 0} : i == 2 ? StepOffset{0, -d} : StepOffset{0, d};
  }
  const int home = HomeOf(Wide(window), monitors);
  // 0: no more of the window off its monitor; 1: its monitor still holds most of it; 2: any.
  auto rank = [&](std::size_t i) {
    if (home < 0) return 0;
    const WideRect moved = Moved(window, steps[i]);
    const ViewRect& monitor = monitors[static_cast<std::size_t>(home)];
    if (CommonArea(moved, monitor) >= CommonArea(Wide(window), monitor)) return 0;
    return HomeOf(moved, monitors) == home ? 1 : 2;
  };
  std::size_t best = 0;
  int bestRank = rank(0);
  for (std::size_t i = 1; i < steps.size(); ++i) {
    const int r = rank(i);
    if (r < bestRank || (r == bestRank && distance[i] < distance[best])) {
      best = i;
      bestRank = r;
    }
  }
  return steps[best];
}

}  // namespace sm
