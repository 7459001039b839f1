#include "core/monitor_fit.h"

#include <algorithm>

namespace sm {
namespace {

// In 64 bits: a stored size may be anything up to the 32-bit maximum.
struct WideRect {
  std::int64_t left, top, right, bottom;
};

WideRect Extent(const PixelBox& box) {
  return {box.left, box.top, std::int64_t{box.left} + box.width, std::int64_t{box.top} + box.height};
}

// Whether a piece of the caption bar of the needed width and the caption's full height
// lies on the work area: their common part is at least that wide and that high.
bool CaptionReachable(const WideRect& window, const MonitorArea& m) {
  const std::int64_t width = window.right - window.left;
  const std::int64_t height = window.bottom - window.top;
  const std::int64_t need = std::max<std::int64_t>(1, std::min<std::int64_t>(kReachableCaptionWidth, width));
  const std::int64_t caption = std::max<std::int64_t>(1, std::min<std::int64_t>(m.captionHeight, height));
  const std::int64_t left = std::max<std::int64_t>(window.left, m.work.left);
  const std::int64_t right = std::min<std::int64_t>(window.right, m.work.right);
  return right - left >= need && window.top >= m.work.top && window.top + caption <= m.work.bottom;
}

// The gap between two rectangles along one axis; 0 when they overlap or touch.
std::int64_t Gap(std::int64_t aFrom, std::int64_t aTo, std::int64_t bFrom, std::int64_t bTo) {
  if (aTo < bFrom) return bFrom - aTo;
  if (bTo < aFrom) return aFrom - bTo;
  return 0;
}

// Squared distance between a window and a monitor; in floating point, since the gaps of a
// far-off stored position squared overflow 64 bits.
double Distance(const WideRect& window, const PixelRect& monitor) {
  const double dx = static_cast<double>(Gap(window.left, window.right, monitor.left, monitor.right));
  const double dy = static_cast<double>(Gap(window.top, window.bottom, monitor.top, monitor.bottom));
  return dx * dx + dy * dy;
}

// Inside [from, to) as far as `size` allows; at `from` when it is larger.
std::int32_t Fit(std::int32_t position, std::int64_t size, std::int32_t from, std::int32_t to) {
  const std::int64_t last = std::int64_t{to} - size;
  if (last < from) return from;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(position, from, last));
}

}  // namespace

std::optional<PixelPoint> PlaceOnWorkArea(const PixelBox& box, const std::vector<MonitorArea>& monitors) {
  if (monitors.empty()) return std::nullopt;
  const WideRect window = Extent(box);
  for (const MonitorArea& m : monitors) {
    if (CaptionReachable(window, m)) return std::nullopt;
  }
  const MonitorArea* nearest = &monitors.front();
  for (const MonitorArea& m : monitors) {
    if (Distance(window, m.monitor) < Distance(window, nearest->monitor)) nearest = &m;
  }
  const PixelRect& work = nearest->work;
  return PixelPoint{Fit(box.left, box.width, work.left, work.right), Fit(box.top, box.height, work.top, work.bottom)};
}

PixelRect WorkspaceToScreen(const PixelRect& workspace, const MonitorArea& monitor) {
  const std::int32_t dx = monitor.work.left - monitor.monitor.left;
  const std::int32_t dy = monitor.work.top - monitor.monitor.top;
  return {workspace.left + dx, workspace.top + dy, workspace.right + dx, workspace.bottom + dy};
}

}  // namespace sm
