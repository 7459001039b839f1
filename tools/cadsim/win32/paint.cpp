#include "win32/paint.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace cadsim {
namespace {

// GDI coordinates are 32-bit but drivers misbehave far outside the screen; far points are
// clamped, which only bends lines that run off the view anyway.
LONG Clamp(double v) { return static_cast<LONG>(std::clamp(v, -1.0e6, 1.0e6)); }

class PenCache {
 public:
  ~PenCache() {
    for (HPEN p : pens_)
      if (p) DeleteObject(p);
  }
  HPEN Get(int aci) {
    aci = std::clamp(aci, 1, 255);
    if (!pens_[aci]) {
      Rgb c = AciColor(aci);
      pens_[aci] = CreatePen(PS_SOLID, 1, RGB(c.r, c.g, c.b));
    }
    return pens_[aci];
  }

 private:
  HPEN pens_[256] = {};
};

}  // namespace

void PaintDocument(HDC dc, const RECT& area, const Document& doc, COLORREF background) {
  HBRUSH bg = CreateSolidBrush(background);
  FillRect(dc, &area, bg);
  DeleteObject(bg);
  if (!doc.scene) return;
  const ViewState& v = doc.view;
  const double left = v.Left(), right = v.Right(), bottom = v.Bottom(), top = v.Top();
  PenCache pens;
  HGDIOBJ oldPen = SelectObject(dc, pens.Get(7));
  SetBkMode(dc, TRANSPARENT);
  std::vector<POINT> pts;
  for (const Primitive& p : doc.scene->items) {
    if (p.bounds.max.x < left || p.bounds.min.x > right || p.bounds.max.y < bottom || p.bounds.min.y > top) continue;
    if (p.kind == Primitive::Kind::Path) {
      pts.clear();
      for (Point q : p.points) {
        Point px = v.ToPixel(q);
        pts.push_back({Clamp(std::floor(px.x)), Clamp(std::floor(px.y))});
      }
      SelectObject(dc, pens.Get(p.aci));
      Polyline(dc, pts.data(), static_cast<int>(pts.size()));
      continue;
    }
    double heightPx = p.height / v.unitsPerPixel;
    if (heightPx < 3 || heightPx > 4000) continue;  // unreadable or absurd
    Rgb c = AciColor(p.aci);
    SetTextColor(dc, RGB(c.r, c.g, c.b));
    int escapement = static_cast<int>(std::lround(p.rotation * 10)) % 3600;
    HFONT font = CreateFontW(-static_cast<int>(std::lround(heightPx * 1.3)), 0, escapement, escapement, FW_NORMAL,
                             FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             ANTIALIASED_QUALITY, DEFAULT_PITCH, L"Tahoma");
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetTextAlign(dc, (p.topAligned ? TA_TOP : TA_BASELINE) | TA_LEFT | TA_NOUPDATECP);
    Point origin = v.ToPixel(p.position);
    const double rad = p.rotation * 3.14159265358979323846 / 180.0;
    // Following lines of a multi-line text step down the text's own vertical.
    const double stepX = std::sin(rad) * heightPx * 1.6, stepY = std::cos(rad) * heightPx * 1.6;
    std::size_t start = 0;
    for (int line = 0; start <= p.text.size(); ++line) {
      std::size_t end = p.text.find(u'\n', start);
      if (end == WString::npos) end = p.text.size();
      if (end > start) {
        TextOutW(dc, Clamp(origin.x + stepX * line), Clamp(origin.y + stepY * line),
                 reinterpret_cast<const wchar_t*>(p.text.data() + start), static_cast<int>(end - start));
      }
      start = end + 1;
    }
    SelectObject(dc, oldFont);
    DeleteObject(font);
  }
  SelectObject(dc, oldPen);
}

}  // namespace cadsim
