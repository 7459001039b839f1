#pragma once
// What a drawing view shows: a rectangle of drawing coordinates mapped onto the view's
// client area. The rectangle always has the aspect of the pixels, so one drawing unit is
// the same number of pixels across and down.
#include <optional>

#include "core/dxf_model.h"

namespace cadsim {

struct ViewState {
  Point center;
  double unitsPerPixel = 1;
  int widthPx = 1;
  int heightPx = 1;

  double Left() const { return center.x - unitsPerPixel * widthPx / 2.0; }
  double Right() const { return center.x + unitsPerPixel * widthPx / 2.0; }
  double Bottom() const { return center.y - unitsPerPixel * heightPx / 2.0; }
  double Top() const { return center.y + unitsPerPixel * heightPx / 2.0; }

  // Pixel position (x to the right, y downwards, 0,0 the top-left corner of the client area).
  Point ToPixel(Point p) const { return {(p.x - Left()) / unitsPerPixel, (Top() - p.y) / unitsPerPixel}; }
  Point ToDrawing(Point px) const { return {Left() + px.x * unitsPerPixel, Top() - px.y * unitsPerPixel}; }
};

// The whole rectangle of the two corners fits into the view, centred; a degenerate
// rectangle keeps the scale and only centres the view. Like ZoomScale, it leaves the view
// as it was when the result would have no finite edges or scale.
ViewState ZoomWindow(const ViewState& view, Point corner1, Point corner2);

// Scales what is seen by `factor` about the view centre (2 shows things twice as large).
// A factor that is not a positive finite number leaves the view unchanged.
ViewState ZoomScale(const ViewState& view, double factor);

// The view keeps centre and scale when its client area changes size.
ViewState Resize(const ViewState& view, int widthPx, int heightPx);

// The rectangle ZOOM ALL shows: the limits and the extents together, whichever exist.
std::optional<Box> AllRectangle(std::optional<Point> limMin, std::optional<Point> limMax, const Box& extents);

}  // namespace cadsim
