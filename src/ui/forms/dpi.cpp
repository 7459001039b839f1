#include "ui/forms/dpi.h"

#include "platform/win32/gdi.h"

namespace sm::forms {
namespace {

template <class Fn>
Fn User32Function(const char* name) {
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  return user32 ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(user32, name))) : nullptr;
}

}  // namespace

bool EnablePerMonitorDpiAwareness() {
  using SetContextFn = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
  static const auto setContext = User32Function<SetContextFn>("SetProcessDpiAwarenessContext");
  if (setContext && setContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)) return true;
  // Already set by the manifest: the call fails with access denied, which is fine.
  return setContext && GetLastError() == ERROR_ACCESS_DENIED;
}

UINT DpiOfWindow(HWND wnd) {
  using GetDpiFn = UINT(WINAPI*)(HWND);
  static const auto getDpi = User32Function<GetDpiFn>("GetDpiForWindow");
  UINT dpi = getDpi && wnd ? getDpi(wnd) : 0;
  return dpi ? dpi : SystemDpi();
}

UINT SystemDpi() {
  const win32::WindowDc screen(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen.Get(), LOGPIXELSY) : 96;
  return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

void AdjustWindowRectForDpi(RECT& rect, DWORD style, DWORD exStyle, UINT dpi) {
  using AdjustFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  static const auto adjust = User32Function<AdjustFn>("AdjustWindowRectExForDpi");
  if (!adjust || !adjust(&rect, style, FALSE, exStyle, dpi)) AdjustWindowRectEx(&rect, style, FALSE, exStyle);
}

}  // namespace sm::forms
