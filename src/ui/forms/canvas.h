#pragma once
// Drawing on a device context with a brush, a pen and a font colour that stay set
// between calls, like the grid's canvas that every cell is painted through. The canvas
// keeps its settings when it is attached to another DC (the next paint's buffer).
#include <windows.h>

#include "core/bitmap.h"
#include "core/text.h"
#include "platform/win32/gdi.h"

namespace sm::forms {

class Canvas {
 public:
  Canvas() = default;
  explicit Canvas(HDC dc) : dc_(dc) {}
  void Attach(HDC dc) { dc_ = dc; }

  // Setting a colour also makes a clear brush solid.
  void SetBrushColor(COLORREF color);
  void SetBrushClear();
  void SetPen(COLORREF color, int width = 1, int style = PS_SOLID);
  void SetFontColor(COLORREF color) { fontColor_ = color; }
  void SetFont(HFONT font) { font_ = font; }

  // Fills with the brush, no outline.
  void FillRect(const RECT& rect);
  // Outlined with the pen and, unless the brush is clear, filled with it; right and
  // bottom are exclusive.
  void Rectangle(int left, int top, int right, int bottom);
  void Rectangle(const RECT& rect) { Rectangle(rect.left, rect.top, rect.right, rect.bottom); }
  // Filled with the brush unless it is clear, outlined with the pen through the corners.
  void Polygon(const POINT* corners, int count);
  // The ellipse inside the rectangle, filled and outlined as Polygon.
  void Ellipse(int left, int top, int right, int bottom);
  // The text's top-left at (x, y); behind the glyphs the brush colour when the brush is
  // solid, nothing when it is clear.
  void TextOut(int x, int y, const WString& text);
  // The text on one line from (x, y), ending with "…" where it would pass `right`
  // (exclusive); brush as for TextOut.
  void TextOutEnding(int x, int y, int right, const WString& text);
  // The bitmap unscaled with its top-left at (x, y), not clipped to anything but the DC.
  void Draw(int x, int y, const Bitmap& bitmap);
  // The bitmap scaled into width x height at (x, y); unscaled (Draw) at its own size.
  void StretchDraw(int x, int y, int width, int height, const Bitmap& bitmap);

 private:
  HBRUSH Brush();
  HPEN Pen();

  HDC dc_ = nullptr;
  COLORREF brushColor_ = RGB(255, 255, 255);
  bool brushClear_ = false;
  COLORREF penColor_ = RGB(0, 0, 0);
  int penWidth_ = 1;
  int penStyle_ = PS_SOLID;
  COLORREF fontColor_ = RGB(0, 0, 0);
  HFONT font_ = nullptr;
  win32::BrushHandle brush_;
  win32::PenHandle pen_;
};

}  // namespace sm::forms
