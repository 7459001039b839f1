#pragma once
// The drawing list as the user reads it: each drawing's sheet number without the blanks
// that the sort puts in front of it, the drawings that share a sheet number, and the
// list as tab-separated text for the clipboard.
#include <vector>

#include "core/drawing_list.h"
#include "core/text.h"

namespace sm {

// Comment without the left fill of SortDwgDocs (all leading U+0020 blanks).
WString SheetNumber(const TDwgDoc& doc);

// For each entry: whether another entry carries the same non-empty sheet number
// (compared without the left fill, ordinal).
std::vector<bool> DuplicateSheetNumbers(const DwgDocList& docs);

// One line per entry in list order: sheet number, tab, the file name as the grid cell
// shows it, and a tab with "重複" for a shared sheet number; each line ends in CR LF.
// Tabs and line breaks inside a field become blanks so that the columns hold.
WString SheetListText(const DwgDocList& docs);

}  // namespace sm
