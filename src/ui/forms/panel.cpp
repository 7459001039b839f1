#include "ui/forms/panel.h"

#include "platform/win32/gdi.h"

namespace sm::forms {

void Panel::Create(Window& parent, const DesignRect& bounds) {
  static const OwnClass kPanelClass{L"SmPanel", CS_HREDRAW | CS_VREDRAW, COLOR_BTNFACE};
  CreateChildOwn(kPanelClass, 0, WS_EX_CONTROLPARENT, parent, bounds);
}

LRESULT Panel::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) {
    win32::PaintDc paint(Handle());
    RECT r;
    GetClientRect(Handle(), &r);
    FillRect(paint.Get(), &r, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(paint.Get(), &r, BDR_RAISEDINNER, BF_RECT);
    return 0;
  }
  if (msg == WM_ERASEBKGND) return 1;  // WM_PAINT fills everything
  return Window::HandleMessage(msg, wp, lp);
}

}  // namespace sm::forms
