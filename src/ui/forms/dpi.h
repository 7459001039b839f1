#pragma once
// DPI functions of newer Windows versions, looked up at run time so that the program
// still starts where they are missing (everything is then at the system DPI).
#include <windows.h>

namespace sm::forms {

// Per-monitor (v2) awareness for the process; false when the system lacks it. The
// manifest asks for the same, this covers a manifest that was stripped.
bool EnablePerMonitorDpiAwareness();

// The DPI of the monitor that the window is on (96 when unknown).
UINT DpiOfWindow(HWND wnd);

// The DPI of the primary monitor, for sizes computed before a window exists.
UINT SystemDpi();

// AdjustWindowRectEx at a DPI.
void AdjustWindowRectForDpi(RECT& rect, DWORD style, DWORD exStyle, UINT dpi);

}  // namespace sm::forms
