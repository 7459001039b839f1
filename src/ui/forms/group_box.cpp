#include "ui/forms/group_box.h"

namespace sm::forms {

void GroupBox::Create(Window& parent, const DesignRect& bounds, const WString& caption) {
  // WS_EX_CONTROLPARENT lets the dialog keys step into the controls inside.
  CreateControl(L"BUTTON", BS_GROUPBOX | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, parent, bounds, caption);
}

LRESULT GroupBox::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND: {
      // The group box control paints only its frame and caption, and the form clips its
      // children, so nobody would paint the inside: fill it with the face colour.
      RECT r{};
      GetClientRect(Handle(), &r);
      FillRect(reinterpret_cast<HDC>(wp), &r, GetSysColorBrush(COLOR_BTNFACE));
      return 1;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      // The controls inside paint on the group's own face colour.
      HDC dc = reinterpret_cast<HDC>(wp);
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_CTLCOLOREDIT:
      // Let the edits inside colour themselves the ordinary way.
      return DefWindowProcW(Handle(), msg, wp, lp);
  }
  return Window::HandleMessage(msg, wp, lp);
}

}  // namespace sm::forms
