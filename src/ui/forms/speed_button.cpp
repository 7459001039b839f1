#include "ui/forms/speed_button.h"

#include <windowsx.h>

#include "platform/win32/gdi.h"

namespace sm::forms {

void SpeedButton::Create(Window& parent, const DesignRect& bounds, const WString& caption) {
  static const OwnClass kSpeedButtonClass{L"SmSpeedButton", CS_HREDRAW | CS_VREDRAW, -1};
  CreateChildOwn(kSpeedButtonClass, 0, 0, parent, bounds);
  SetCaption(caption);
}

void SpeedButton::SetCaption(const WString& caption) {
  SetText(caption);
  Invalidate();
}

bool SpeedButton::PointerInside(LPARAM lp) const {
  RECT r;
  GetClientRect(Handle(), &r);
  const POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  return PtInRect(&r, p) != FALSE;
}

void SpeedButton::Paint(HDC dc, const RECT& bounds) {
  FillRect(dc, &bounds, GetSysColorBrush(COLOR_BTNFACE));
  RECT edge = bounds;
  const bool down = pressed_ && inside_;
  DrawEdge(dc, &edge, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  RECT text = bounds;
  if (down) OffsetRect(&text, 1, 1);
  const WString caption = Text();
  win32::SelectGuard font(dc, FontHandle());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(IsWindowEnabled(Handle()) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  DrawTextW(dc, Wide(caption), static_cast<int>(caption.size()), &text,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

LRESULT SpeedButton::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      win32::PaintDc paint(Handle());
      RECT r;
      GetClientRect(Handle(), &r);
      win32::MemoryDc buffer(paint.Get(), r.right, r.bottom);
      Paint(buffer.Get(), r);
      BitBlt(paint.Get(), 0, 0, r.right, r.bottom, buffer.Get(), 0, 0, SRCCOPY);
      return 0;
    }
    case WM_SETTEXT:
    case WM_ENABLE: {
      const LRESULT result = Window::HandleMessage(msg, wp, lp);
      Invalidate();
      return result;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      pressed_ = inside_ = true;
      shiftAtPress_ = (wp & MK_SHIFT) != 0;
      SetCapture(Handle());
      Invalidate();
      return 0;
    case WM_MOUSEMOVE:
      if (pressed_ && PointerInside(lp) != inside_) {
        inside_ = !inside_;
        Invalidate();
      }
      return 0;
    case WM_LBUTTONUP: {
      if (!pressed_) return 0;
      const bool click = PointerInside(lp);
      clickedWithShift_ = shiftAtPress_ || (wp & MK_SHIFT) != 0;
      pressed_ = inside_ = false;
      ReleaseCapture();
      Invalidate();
      if (click) OnClick();
      return 0;
    }
    case WM_CAPTURECHANGED:
      if (pressed_ && reinterpret_cast<HWND>(lp) != Handle()) {
        pressed_ = inside_ = false;
        Invalidate();
      }
      return 0;
  }
  return Window::HandleMessage(msg, wp, lp);
}

}  // namespace sm::forms
