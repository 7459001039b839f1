#pragma once
// Lengths of the windows are designed for 96 pixels per inch and scaled to the DPI of
// the monitor a window is on.
#include <cstdint>

namespace sm {

// A length designed for 96 pixels per inch at `dpi`, rounded half away from zero
// like MulDiv.
std::int32_t ScaleForDpi(std::int32_t value, std::uint32_t dpi);

}  // namespace sm
