#pragma once
// Where a drawing's picture is taken from: the CAD program's viewport size, the view's
// screen position, the zoom factor and the grab rectangle, and the zoom commands.
#include <cstdint>
#include <optional>

#include "core/text.h"

namespace sm {

struct ViewRect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct CaptureGeometry {
  std::int32_t W = 0, H = 0;    // viewport in whole pixels
  std::int32_t X0 = 0, Y0 = 0;  // view origin on screen
  std::int32_t GX = 0, GY = 0;  // grab origin on screen
  double F = 0.0;               // zoom factor
};

// A decimal number as a whole (blanks around it aside), always with "." as the separator;
// nullopt for anything else.
std::optional<double> ParseDecimal(WStringView text);

// The geometry, or nullopt when it is unusable: W or H is 0 (an empty answer, one
// without a comma, letters), a view rectangle without width or height, or a thumbnail
// size of zero or below, so that nothing ever divides by zero or builds an empty bitmap.
std::optional<CaptureGeometry> ComputeCaptureGeometry(const ViewRect& view,
                                                      WStringView screenSize,
                                                      std::int32_t bmpWidth,
                                                      std::int32_t bmpHeight);

// "%.3f" with "." and rounding half away from zero on the decimal value (0.0625 -> 0.063).
WString FormatZoomFactor(double factor);

// "\003ZOOM <max>\r<min>\r" when both limits are known, else "\003ZOOM ALL\r".
WString WindowZoomCommand(WStringView limMin, WStringView limMax);
WString FactorZoomCommand(double factor);
inline constexpr char16_t kZoomPreviousCommand[] = u"\003ZOOM PRE\r";

}  // namespace sm
