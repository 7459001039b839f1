#include "platform/win32/win32_monitors.h"

#include <utility>

#include "platform/callback_guard.h"

namespace sm::win32 {
namespace {

PixelRect FromRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

std::optional<MonitorArea> AreaOf(HMONITOR monitor) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!monitor || !GetMonitorInfoW(monitor, &info)) return std::nullopt;
  return MonitorArea{FromRect(info.rcMonitor), FromRect(info.rcWork)};
}

struct Collect {
  std::vector<MonitorArea> areas;
  CallbackGuard guard;
};

BOOL CALLBACK CollectThunk(HMONITOR monitor, HDC, LPRECT, LPARAM param) {
  auto* collect = reinterpret_cast<Collect*>(param);
  return collect->guard.Run([&] {
    if (auto area = AreaOf(monitor)) collect->areas.push_back(*area);
    return true;
  }) ? TRUE : FALSE;
}

}  // namespace

std::vector<MonitorArea> MonitorAreas() {
  Collect collect;
  EnumDisplayMonitors(nullptr, nullptr, CollectThunk, reinterpret_cast<LPARAM>(&collect));
  collect.guard.RethrowAfterEnumeration();
  return std::move(collect.areas);
}

std::optional<MonitorArea> MonitorAreaOf(HWND wnd) {
  // For a minimised window the system answers with the monitor of its normal place.
  return AreaOf(MonitorFromWindow(wnd, MONITOR_DEFAULTTONEAREST));
}

}  // namespace sm::win32
