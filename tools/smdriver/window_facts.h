#pragma once
// Facts about any process's windows, read without hanging on a hung program.
#include <windows.h>

#include <string>
#include <vector>

#include "output.h"

namespace smdriver {

std::wstring ClassOf(HWND wnd);

// GetWindowTextW does not ask another process's controls for their text; WM_GETTEXT does.
// The time-out keeps a hung program from hanging the driver.
std::wstring TextOf(HWND wnd);

long long HwndNum(HWND wnd);

RECT ClientOnScreen(HWND wnd);

Json WindowInfo(HWND wnd);

std::vector<HWND> TopLevelWindows();

std::vector<HWND> Descendants(HWND parent);

LRESULT SendBounded(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);

// Brings the window's top-level window to the foreground; true once it is there, false
// when it is not within timeout_ms.
bool ForegroundOf(HWND wnd, DWORD timeout_ms = 500);

// The same for input meant for that window only: fails the command when the window does
// not get the foreground, since the input would reach another program.
void RequireForeground(HWND wnd);

}  // namespace smdriver
