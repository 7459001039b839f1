#include "platform/win32/win32_monitors.h"

#include <utility>

#include "platform/callback_guard.h"

namespace sm::win32 {
namespace {

PixelRect FromRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);

// GetProcAddress gives a generic function pointer; the detour through void* says that
// the cast to the real signature is meant.
template <typename Fn>
Fn ProcAddress(HMODULE module, const char* name) {
  return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

// From a window's top to the bottom of its caption bar on that monitor: the sizing frame,
// the padded border and the caption, at the monitor's DPI where Windows tells it
// (GetDpiForMonitor from Windows 8.1, GetSystemMetricsForDpi from Windows 10 1607), else
// at the system's.
std::int32_t CaptionHeightOn(HMONITOR monitor) {
  static const auto dpiForMonitor = ProcAddress<GetDpiForMonitorFn>(LoadLibraryW(L"shcore.dll"), "GetDpiForMonitor");
  static const auto metricsForDpi =
      ProcAddress<GetSystemMetricsForDpiFn>(GetModuleHandleW(L"user32.dll"), "GetSystemMetricsForDpi");
  UINT dpiX = 0, dpiY = 0;
  constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI
  if (dpiForMonitor && metricsForDpi && SUCCEEDED(dpiForMonitor(monitor, kEffectiveDpi, &dpiX, &dpiY)) && dpiY > 0) {
    return metricsForDpi(SM_CYFRAME, dpiY) + metricsForDpi(SM_CXPADDEDBORDER, dpiY) + metricsForDpi(SM_CYCAPTION, dpiY);
  }
  return GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER) + GetSystemMetrics(SM_CYCAPTION);
}

std::optional<MonitorArea> AreaOf(HMONITOR monitor) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!monitor || !GetMonitorInfoW(monitor, &info)) return std::nullopt;
  return MonitorArea{FromRect(info.rcMonitor), FromRect(info.rcWork), CaptionHeightOn(monitor)};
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
