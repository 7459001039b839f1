#include <memory>
#include <vector>

#include "platform/win32/win32_services.h"

namespace sm::win32 {

namespace {

struct DcDeleter {
  void operator()(HDC dc) const { ::DeleteDC(dc); }
};
using OwnedDc = std::unique_ptr<std::remove_pointer_t<HDC>, DcDeleter>;

struct GdiObjectDeleter {
  void operator()(HGDIOBJ obj) const { ::DeleteObject(obj); }
};
using OwnedBitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, GdiObjectDeleter>;

class SelectGuard {
 public:
  SelectGuard(HDC dc, HGDIOBJ obj) : dc_(dc), old_(::SelectObject(dc, obj)) {}
  ~SelectGuard() { ::SelectObject(dc_, old_); }
  SelectGuard(const SelectGuard&) = delete;
  SelectGuard& operator=(const SelectGuard&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

}  // namespace

std::string LastErrorText(DWORD code) {
  wchar_t* text = nullptr;
  ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string out = "error " + std::to_string(code);
  if (text) {
    out += ": " + ToUtf8(TrimControls(FromWide(text, wcslen(text))));
    ::LocalFree(text);
  }
  return out;
}

void Win32Screen::Grab(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, Bitmap& into) {
  if (width <= 0 || height <= 0) return;
  OwnedDc display(::CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr));
  if (!display) return;
  OwnedDc memory(::CreateCompatibleDC(display.get()));
  if (!memory) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows, like sm::Bitmap
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  OwnedBitmap section(::CreateDIBSection(memory.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!section || !bits) return;
  bool copied = false;
  {
    SelectGuard select(memory.get(), section.get());
    // SRCCOPY | CAPTUREBLT: layered windows are part of what the user sees.
    copied = ::BitBlt(memory.get(), 0, 0, width, height, display.get(), x, y, SRCCOPY | CAPTUREBLT) != 0;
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
