#include "core/view.h"

#include <algorithm>
#include <cmath>

namespace cadsim {

ViewState ZoomWindow(const ViewState& view, Point corner1, Point corner2) {
  ViewState out = view;
  out.center = {(corner1.x + corner2.x) / 2, (corner1.y + corner2.y) / 2};
  double w = std::fabs(corner2.x - corner1.x), h = std::fabs(corner2.y - corner1.y);
  double scale = std::max(w / std::max(view.widthPx, 1), h / std::max(view.heightPx, 1));
  if (scale > 0 && std::isfinite(scale)) out.unitsPerPixel = scale;
  return out;
}

ViewState ZoomScale(const ViewState& view, double factor) {
  if (!(factor > 0) || !std::isfinite(factor)) return view;
  ViewState out = view;
  out.unitsPerPixel = view.unitsPerPixel / factor;
  return out;
}

ViewState Resize(const ViewState& view, int widthPx, int heightPx) {
  ViewState out = view;
  out.widthPx = std::max(widthPx, 1);
  out.heightPx = std::max(heightPx, 1);
  return out;
}

std::optional<Box> AllRectangle(std::optional<Point> limMin, std::optional<Point> limMax, const Box& extents) {
  Box all;
  if (limMin && limMax) {
    all.Add(*limMin);
    all.Add(*limMax);
  }
  all.Add(extents);
  if (all.Empty()) return std::nullopt;
  return all;
}

}  // namespace cadsim
