#include "core/step_aside.h"

#include <array>

namespace sm {

bool Overlaps(const ViewRect& a, const ViewRect& b) {
  return a.left < a.right && a.top < a.bottom && b.left < b.right && b.top < b.bottom && a.left < b.right &&
         b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

StepOffset StepAsideOffset(const ViewRect& window, const ViewRect& area) {
  if (!Overlaps(window, area)) return {};
  // Distances in 64 bits: screen coordinates far apart must not wrap.
  const std::int64_t left = std::int64_t{window.right} - area.left;
  const std::int64_t right = std::int64_t{area.right} - window.left;
  const std::int64_t up = std::int64_t{window.bottom} - area.top;
  const std::int64_t down = std::int64_t{area.bottom} - window.top;
  const std::array<std::int64_t, 4> distance{left, right, up, down};
  std::size_t best = 0;
  for (std::size_t i = 1; i < distance.size(); ++i) {
    if (distance[i] < distance[best]) best = i;
  }
  const auto d = static_cast<std::int32_t>(distance[best]);
  switch (best) {
    case 0: return {-d, 0};
    case 1: return {d, 0};
    case 2: return {0, -d};
    default: return {0, d};
  }
}

}  // namespace sm
