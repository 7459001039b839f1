#pragma once
// What a cell's tooltip says beyond the title-block fields: the drawing's full path where
// its folder is known, and that a thumbnail shown from an earlier capture is not checked yet.
#include <vector>

#include "core/text.h"

namespace sm {

// Said for a cell whose thumbnail comes from an earlier capture (the dark amber band).
inline constexpr char16_t kNotCheckedYetTip[] = u"前回のキャプチャの画像です（まだ確認していません）";

// The drawing's full path: its caption when the CAD program shows the folder in it, else
// the one path that earlier captures recorded for that caption; empty when the folder is
// not known (none recorded, or several drawings of that name in different folders).
WString KnownFullPath(WStringView caption, const std::vector<WString>& pathsRecordedForCaption);

// The lines after the fields, each starting with a line break; empty when there is
// nothing to add.
WString CellTipExtraLines(const WString& fullPath, bool notCheckedYet);

}  // namespace sm
