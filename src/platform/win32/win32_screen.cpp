#include <memory>
#include <vector>

#include "platform/win32/gdi.h"
#include "platform/win32/win32_services.h"

namespace sm::win32 {

void Win32Screen::Grab(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, Bitmap& into) {
  if (width <= 0 || height <= 0) return;
  DcHandle display(::CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr));
  if (!display) return;
  DcHandle memory(::CreateCompatibleDC(display.Get()));
  if (!memory) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows, like sm::Bitmap
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  BitmapHandle section(::CreateDIBSection(memory.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!section || !bits) return;
  bool copied = false;
  {
    SelectGuard select(memory.Get(), section.Get());
    // SRCCOPY | CAPTUREBLT: layered windows are part of what the user sees.
    copied = ::BitBlt(memory.Get(), 0, 0, width, height, display.Get(), x, y, SRCCOPY | CAPTUREBLT) != 0;
  }
  if (!copied) return;  // the bitmap keeps what it held
  ::GdiFlush();
  const auto* src = static_cast<const std::uint32_t*>(bits);
  const int w = std::min(width, into.Width()), h = std::min(height, into.Height());
  for (int row = 0; row < h; ++row) {
    for (int col = 0; col < w; ++col) into.SetPixel(col, row, src[static_cast<std::size_t>(row) * width + col] & 0xFFFFFFu);
  }
}

}  // namespace sm::win32
