#include "ui/forms/canvas.h"

#include <string>

#include "ui/forms/window.h"

namespace sm::forms {

void Canvas::SetBrushColor(COLORREF color) {
  if (color != brushColor_) brush_.Reset();
  brushColor_ = color;
  brushClear_ = false;
}

void Canvas::SetBrushClear() { brushClear_ = true; }

void Canvas::SetPen(COLORREF color, int width, int style) {
  if (color != penColor_ || width != penWidth_ || style != penStyle_) pen_.Reset();
  penColor_ = color;
  penWidth_ = width;
  penStyle_ = style;
}

HBRUSH Canvas::Brush() {
  if (brushClear_) return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  if (!brush_) brush_.Reset(CreateSolidBrush(brushColor_));
  return brush_.Get();
}

HPEN Canvas::Pen() {
  if (!pen_) pen_.Reset(CreatePen(penStyle_, penWidth_, penColor_));
  return pen_.Get();
}

void Canvas::FillRect(const RECT& rect) {
  if (!dc_ || brushClear_) return;
  ::FillRect(dc_, &rect, Brush());
}

void Canvas::Rectangle(int left, int top, int right, int bottom) {
  if (!dc_) return;
  win32::SelectGuard pen(dc_, Pen());
  win32::SelectGuard brush(dc_, Brush());
  ::Rectangle(dc_, left, top, right, bottom);
}

void Canvas::Polygon(const POINT* corners, int count) {
  if (!dc_) return;
  win32::SelectGuard pen(dc_, Pen());
  win32::SelectGuard brush(dc_, Brush());
  ::Polygon(dc_, corners, count);
}

void Canvas::Ellipse(int left, int top, int right, int bottom) {
  if (!dc_) return;
  win32::SelectGuard pen(dc_, Pen());
  win32::SelectGuard brush(dc_, Brush());
  ::Ellipse(dc_, left, top, right, bottom);
}

void Canvas::TextOut(int x, int y, const WString& text) {
  if (!dc_) return;
  win32::SelectGuard font(dc_, font_ ? static_cast<HGDIOBJ>(font_) : GetStockObject(DEFAULT_GUI_FONT));
  SetTextColor(dc_, fontColor_);
  SetBkMode(dc_, brushClear_ ? TRANSPARENT : OPAQUE);
  SetBkColor(dc_, brushColor_);
  SetTextAlign(dc_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  ::TextOutW(dc_, x, y, Wide(text), static_cast<int>(text.size()));
}

void Canvas::TextOutEnding(int x, int y, int right, const WString& text) {
  if (!dc_ || right <= x) return;
  win32::SelectGuard font(dc_, font_ ? static_cast<HGDIOBJ>(font_) : GetStockObject(DEFAULT_GUI_FONT));
  SetTextColor(dc_, fontColor_);
  SetBkMode(dc_, brushClear_ ? TRANSPARENT : OPAQUE);
  SetBkColor(dc_, brushColor_);
  SetTextAlign(dc_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc_, &metrics);
  RECT box{x, y, right, y + metrics.tmHeight};
  // DT_END_ELLIPSIS shortens the text it draws (not the string) and clips it to the box.
  DrawTextW(dc_, Wide(text), static_cast<int>(text.size()), &box,
            DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_TOP | DT_END_ELLIPSIS);
}

namespace {
BITMAPINFO InfoOf(const Bitmap& bitmap) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = bitmap.Width();
  info.bmiHeader.biHeight = -bitmap.Height();  // top-down, as the pixels are stored
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;               // 0x00RRGGBB is B, G, R, 0 in memory
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}
}  // namespace

void Canvas::StretchDraw(int x, int y, int width, int height, const Bitmap& bitmap) {
  if (width == bitmap.Width() && height == bitmap.Height()) return Draw(x, y, bitmap);
  if (!dc_ || bitmap.Empty() || width <= 0 || height <= 0) return;
  const BITMAPINFO info = InfoOf(bitmap);
  // HALFTONE averages the pixels it drops: thin drawing lines stay visible when shrunk.
  const int oldMode = SetStretchBltMode(dc_, HALFTONE);
  POINT oldOrigin{};
  SetBrushOrgEx(dc_, 0, 0, &oldOrigin);  // HALFTONE wants the brush origin set after it
  StretchDIBits(dc_, x, y, width, height, 0, 0, bitmap.Width(), bitmap.Height(), bitmap.Pixels(), &info,
                DIB_RGB_COLORS, SRCCOPY);
  SetBrushOrgEx(dc_, oldOrigin.x, oldOrigin.y, nullptr);
  SetStretchBltMode(dc_, oldMode);
}

void Canvas::Draw(int x, int y, const Bitmap& bitmap) {
  if (!dc_ || bitmap.Empty()) return;
  const BITMAPINFO info = InfoOf(bitmap);
  SetDIBitsToDevice(dc_, x, y, static_cast<DWORD>(bitmap.Width()), static_cast<DWORD>(bitmap.Height()), 0, 0, 0,
                    static_cast<UINT>(bitmap.Height()), bitmap.Pixels(), &info, DIB_RGB_COLORS);
}

}  // namespace sm::forms
