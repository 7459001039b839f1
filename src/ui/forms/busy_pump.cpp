#include "ui/forms/busy_pump.h"

namespace sm::forms {

namespace {

bool IsInput(UINT msg) {
  return (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) || (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) ||
         (msg >= WM_NCMOUSEMOVE && msg <= WM_NCXBUTTONDBLCLK) || msg == WM_NCMOUSEHOVER || msg == WM_NCMOUSELEAVE ||
         msg == WM_MOUSEHOVER || msg == WM_MOUSELEAVE || msg == WM_CONTEXTMENU || msg == WM_SYSCOMMAND;
}

bool IsClientMouse(UINT msg) { return msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST; }

// The close box and Alt+F4 still reach the window: closing it is how a user ends the
// busy work along with the program. The window's default handling of Alt+F4 posts an
// SC_CLOSE system command, which has to come through as well.
bool IsCloseRequest(const MSG& msg) {
  const bool closeBox = (msg.message == WM_NCLBUTTONDOWN || msg.message == WM_NCLBUTTONUP) && msg.wParam == HTCLOSE;
  const bool altF4 = msg.message == WM_SYSKEYDOWN && msg.wParam == VK_F4;
  const bool closeCommand = msg.message == WM_SYSCOMMAND && (msg.wParam & 0xFFF0) == SC_CLOSE;
  return closeBox || altF4 || closeCommand;
}

}  // namespace

bool PumpWhileBusy(HWND stillUsable) {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    const bool usable = (IsClientMouse(msg.message) && msg.hwnd == stillUsable) || IsCloseRequest(msg);
    if (IsInput(msg.message) && !usable) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return true;
}

}  // namespace sm::forms
