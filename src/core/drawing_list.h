#pragma once
// The drawing list and its thumbnails, which the capture fills and the grid shows. One
// instance lives for the life of the program.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/bitmap.h"
#include "core/hwnd.h"
#include "core/text.h"

namespace sm {

struct TDwgDoc {
  std::int32_t Index = 0;  // slot of the thumbnail in DwgBitmaps
  WString Name;            // caption of the drawing's MDI child window
  WString Comment;         // title-block attribute value (left-filled by the sort)
  Hwnd Hnd = 0;            // the drawing's MDI child window
  // The extra title-block fields, one per tag of "IndexAttNames" (fewer when not read).
  std::vector<WString> Fields;
};

using DwgDocList = std::vector<TDwgDoc>;
// Owns its bitmaps; an empty slot means "no thumbnail".
using DwgBitmapList = std::vector<std::unique_ptr<Bitmap>>;

// The thumbnail of entry p, or nullptr when its Index lies outside the array or its slot is empty.
const Bitmap* ThumbnailOf(const DwgDocList& docs, const DwgBitmapList& bitmaps, std::size_t p);
Bitmap* ThumbnailAt(DwgBitmapList& bitmaps, std::int64_t slot);

// Left-fills the comments with blanks to a common length and exchange-sorts the list by
// Comment + ":" + Name in ordinal UTF-16 order. Lists of 0 or 1 entry are left alone.
void SortDwgDocs(DwgDocList& docs);

// The drop-down text of one entry.
WString ComboItemText(const TDwgDoc& doc);

}  // namespace sm
