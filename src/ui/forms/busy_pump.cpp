#include "ui/forms/busy_pump.h"

namespace sm::forms {

namespace {

bool IsInput(UINT msg) {
  return (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) || (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) ||
         (msg >= WM_NCMOUSEMOVE && msg <= WM_NCXBUTTONDBLCLK) || msg == WM_NCMOUSEHOVER || msg == WM_NCMOUSELEAVE ||
         msg == WM_MOUSEHOVER || msg == WM_MOUSELEAVE || msg == WM_CONTEXTMENU || msg == WM_SYSCOMMAND;
}

bool IsClientMouse(UINT msg) { return msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST; }

}  // namespace

bool PumpWhileBusy(HWND stillUsable) {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    if (IsInput(msg.message) && !(IsClientMouse(msg.message) && msg.hwnd == stillUsable)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return true;
}

}  // namespace sm::forms
