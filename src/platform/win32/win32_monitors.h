#pragma once
// The monitors as the window system reports them, for keeping a window on the desktop.
#include <windows.h>

#include <optional>
#include <vector>

#include "core/monitor_fit.h"

namespace sm::win32 {

// Every monitor with its work area, in the system's order.
std::vector<MonitorArea> MonitorAreas();

// The monitor that a window stands on, or stood on before it was minimised.
std::optional<MonitorArea> MonitorAreaOf(HWND wnd);

}  // namespace sm::win32
