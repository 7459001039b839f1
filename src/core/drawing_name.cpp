#include "core/drawing_name.h"

namespace sm {

namespace {

// The upper case of one UTF-16 unit as the file system's case table gives it for the
// scripts that file names use: ASCII, Latin-1, Latin Extended-A, Greek, Cyrillic and the
// full-width Latin letters. Units outside these have no case here and stay as they are.
char16_t UpperUnit(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 0x20);
  if (c < 0x80) return c;
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return static_cast<char16_t>(c - 0x20);
  if (c == 0xFF) return 0x178;
  // Latin Extended-A: upper and lower case in pairs, the capital first, except for the
  // dotless i, the kra and the long s, which have no capital of their own in the pairs.
  if (c >= 0x100 && c <= 0x137 && c != 0x131) return static_cast<char16_t>(c & ~1u);
  if (c >= 0x139 && c <= 0x148) return (c % 2 == 0) ? static_cast<char16_t>(c - 1) : c;
  if (c >= 0x14A && c <= 0x177) return static_cast<char16_t>(c & ~1u);
  if (c == 0x17A || c == 0x17C || c == 0x17E) return static_cast<char16_t>(c - 1);
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return static_cast<char16_t>(c - 0x20);
  if (c == 0x3C2) return 0x3A3;
  if (c >= 0x430 && c <= 0x44F) return static_cast<char16_t>(c - 0x20);
  if (c >= 0x450 && c <= 0x45F) return static_cast<char16_t>(c - 0x50);
  if (c >= 0xFF41 && c <= 0xFF5A) return static_cast<char16_t>(c - 0x20);
  return c;
}

// The name without its last extension ("A-101.dwg" gives "A-101"; a leading dot is part
// of the name).
WStringView Stem(WStringView name) {
  const auto dot = name.rfind(u'.');
  return dot == WStringView::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

bool SameFileName(WStringView a, WStringView b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UpperUnit(a[i]) != UpperUnit(b[i])) return false;
  return true;
}

WString CaptionFileName(WStringView caption) {
  const auto slash = caption.find_last_of(u"\\/");
  return TrimControls(slash == WStringView::npos ? caption : caption.substr(slash + 1));
}

bool DwgNameMatchesCaption(WStringView dwgName, WStringView caption) {
  const WString shown = CaptionFileName(caption);
  if (dwgName.empty() || shown.empty()) return false;
  return SameFileName(dwgName, shown) || SameFileName(Stem(dwgName), Stem(shown));
}

}  // namespace sm
