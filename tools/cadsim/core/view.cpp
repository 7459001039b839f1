#include "core/view.h"

#include <algorithm>
#include <cmath>

namespace cadsim {

namespace {

// A view that the painter can map with: a scale to divide by and edges that are numbers.
// Zooms that would leave it (corners near the largest doubles, 1e-300X twice) do nothing.
bool Drawable(const ViewState& v) {
  return std::isnormal(v.unitsPerPixel) && v.unitsPerPixel > 0 && std::isfinite(v.Left()) &&
         std::isfinite(v.Right()) && std::isfinite(v.Bottom()) && std::isfinite(v.Top());
}

}  // namespace

ViewState ZoomWindow(const ViewState& view, Point corner1, Point corner2) {
  ViewState out = view;
  // Halved first: the sum of two large coordinates would overflow.
  out.center = {corner1.x / 2 + corner2.x / 2, corner1.y / 2 + corner2.y / 2};
  double w = std::fabs(corner2.x - corner1.x), h = std::fabs(corner2.y - corner1.y);
  double scale = std::max(w / std::max(view.widthPx, 1), h / std::max(view.heightPx, 1));
  if (scale > 0) out.unitsPerPixel = scale;
  return Drawable(out) ? out : view;
}

ViewState ZoomScale(const ViewState& view, double factor) {
  if (!(factor > 0) || !std::isfinite(factor)) return view;
  ViewState out = view;
  out.unitsPerPixel = view.unitsPerPixel / factor;
  return Drawable(out) ? out : view;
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
