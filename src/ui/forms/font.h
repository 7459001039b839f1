#pragma once
// The forms' font: a face and a character height given at 96 DPI, made for one DPI.
#include <windows.h>

#include "platform/win32/gdi.h"

namespace sm::forms {

class Font {
 public:
  // A negative height is a character height (without internal leading), as in LOGFONT.
  Font(const wchar_t* face, int height96);

  // The font for a DPI, made on first use and kept until the DPI changes.
  HFONT ForDpi(UINT dpi);

 private:
  const wchar_t* face_;
  int height96_;
  UINT dpi_ = 0;
  win32::FontHandle font_;
};

}  // namespace sm::forms
