#pragma once
// Pictures of the screen: pixels, and areas saved as BMP files.
#include <windows.h>

#include <string>
#include <vector>

#include "arguments.h"

namespace smdriver {

// A screen area as 24-bit rows, bottom-up, padded to 4 bytes: the layout of a BMP file.
struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> bits;
  DWORD Stride() const { return (static_cast<DWORD>(width) * 3 + 3) & ~3u; }
  COLORREF At(int x, int y) const {
    const unsigned char* p = bits.data() + static_cast<size_t>(height - 1 - y) * Stride() + static_cast<size_t>(x) * 3;
    return RGB(p[2], p[1], p[0]);
  }
};

Image GrabScreen(int x, int y, int w, int h);

void WriteBmp(const Image& img, const std::wstring& file);

int CmdPixel(const Args& a);

// Several pixels from one picture of the screen: "pixels X1 Y1 X2 Y2 ..." (screen coordinates).
int CmdPixels(const Args& a);

int CmdGrab(const Args& a);

}  // namespace smdriver
