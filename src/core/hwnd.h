#pragma once
// A window handle as the platform-free code holds it.
#include <cstdint>

namespace sm {

using Hwnd = std::uintptr_t;  // a window handle of the platform; 0 = none

}  // namespace sm
