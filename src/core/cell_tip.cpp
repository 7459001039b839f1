#include "core/cell_tip.h"

namespace sm {

WString KnownFullPath(WStringView caption, const std::vector<WString>& paths) {
  // "C:\plans\A-101.dwg" or "\\server\plans\A-101.dwg": a caption that carries its folder.
  if (caption.find(u'\\') != WStringView::npos) return WString(caption);
  std::vector<WString> distinct;
  for (const WString& p : paths) {
    if (p.empty()) continue;
    bool seen = false;
    for (const WString& d : distinct) seen = seen || d == p;
    if (!seen) distinct.push_back(p);
  }
  return distinct.size() == 1 ? distinct.front() : WString();
}

WString CellTipExtraLines(const WString& fullPath, bool notCheckedYet) {
  WString text;
  if (!fullPath.empty()) text += u"\r\n" + fullPath;
  if (notCheckedYet) text += WString(u"\r\n") + kNotCheckedYetTip;
  return text;
}

}  // namespace sm
