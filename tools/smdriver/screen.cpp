#include "screen.h"

#include "output.h"

namespace smdriver {

namespace {

JsonValue ColorJson(int x, int y, COLORREF c) {
  return Json().Num("x", x).Num("y", y).Num("r", GetRValue(c)).Num("g", GetGValue(c)).Num("b", GetBValue(c)).Value();
}

}  // namespace

Image GrabScreen(int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) Fail("empty area");
  HDC screen = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
  if (!screen) Fail("CreateDC(DISPLAY) failed");
  HDC mem = CreateCompatibleDC(screen);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bmp) Fail("CreateDIBSection failed");
  HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, w, h, screen, x, y, SRCCOPY);
  GdiFlush();
  Image img;
  img.width = w;
  img.height = h;
  auto* p = static_cast<unsigned char*>(bits);
  img.bits.assign(p, p + img.Stride() * static_cast<size_t>(h));
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  DeleteDC(screen);
  return img;
}

void WriteBmp(const Image& img, const std::wstring& file) {
  BITMAPINFOHEADER ih{};
  ih.biSize = sizeof ih;
  ih.biWidth = img.width;
  ih.biHeight = img.height;
  ih.biPlanes = 1;
  ih.biBitCount = 24;
  ih.biCompression = BI_RGB;
  BITMAPFILEHEADER fh{};
  fh.bfType = 0x4d42;
  fh.bfOffBits = sizeof fh + sizeof ih;
  fh.bfSize = fh.bfOffBits + static_cast<DWORD>(img.bits.size());
  HANDLE f = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) Fail("cannot write " + Utf8(file));
  DWORD written = 0;
  WriteFile(f, &fh, sizeof fh, &written, nullptr);
  WriteFile(f, &ih, sizeof ih, &written, nullptr);
  WriteFile(f, img.bits.data(), static_cast<DWORD>(img.bits.size()), &written, nullptr);
  CloseHandle(f);
}

int CmdPixel(const Args& a) {
  int x = static_cast<int>(ParseInt(a.At(0, "X"), "X")), y = static_cast<int>(ParseInt(a.At(1, "Y"), "Y"));
  Emit(tools::JsonText(ColorJson(x, y, GrabScreen(x, y, 1, 1).At(0, 0))));
  return 0;
}

int CmdPixels(const Args& a) {
  if (a.positional.size() < 2 || a.positional.size() % 2) Fail("pixels needs X Y pairs");
  int w = GetSystemMetrics(SM_CXVIRTUALSCREEN), h = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  Image screen = GrabScreen(0, 0, w, h);
  JsonValue out = JsonValue::array();
  for (size_t i = 0; i + 1 < a.positional.size(); i += 2) {
    int x = static_cast<int>(ParseInt(a.positional[i], "X")), y = static_cast<int>(ParseInt(a.positional[i + 1], "Y"));
    if (x < 0 || y < 0 || x >= w || y >= h) Fail("pixel outside the screen");
    out.push_back(ColorJson(x, y, screen.At(x, y)));
  }
  Emit(Json().Raw("pixels", out).Text());
  return 0;
}

int CmdGrab(const Args& a) {
  int x = static_cast<int>(ParseInt(a.At(0, "X"), "X")), y = static_cast<int>(ParseInt(a.At(1, "Y"), "Y"));
  int w = static_cast<int>(ParseInt(a.At(2, "W"), "W")), h = static_cast<int>(ParseInt(a.At(3, "H"), "H"));
  const std::wstring& file = a.At(4, "FILE");
  WriteBmp(GrabScreen(x, y, w, h), file);
  Emit(Json().Str("file", file).Num("width", w).Num("height", h).Text());
  return 0;
}

}  // namespace smdriver
