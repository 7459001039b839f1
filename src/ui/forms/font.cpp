#include "ui/forms/font.h"

#include "core/dpi_scale.h"

namespace sm::forms {

Font::Font(const wchar_t* face, int height96) : face_(face), height96_(height96) {}

HFONT Font::ForDpi(UINT dpi) {
  if (font_ && dpi == dpi_) return font_.Get();
  LOGFONTW lf{};
  lf.lfHeight = ScaleForDpi(height96_, dpi);
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = DEFAULT_QUALITY;
  lstrcpynW(lf.lfFaceName, face_, LF_FACESIZE);
  // Glyphs the face lacks (the Japanese captions in Tahoma) come from the system's
  // font linking, as they do for any Tahoma window on a Japanese system.
  font_.Reset(CreateFontIndirectW(&lf));
  dpi_ = dpi;
  return font_.Get();
}

}  // namespace sm::forms
