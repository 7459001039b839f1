#pragma once
// The drawing list, the thumbnails and the settings that the capture, the grid
// and the settings file share. One instance lives for the life of the program.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/bitmap.h"
#include "core/text.h"

namespace sm {

using Hwnd = std::uintptr_t;  // a window handle of the platform; 0 = none

struct TDwgDoc {
  std::int32_t Index = 0;  // slot of the thumbnail in DwgBitmaps
  WString Name;            // caption of the drawing's MDI child window
  WString Comment;         // title-block attribute value (left-filled by the sort)
  Hwnd Hnd = 0;            // the drawing's MDI child window
};

using DwgDocList = std::vector<TDwgDoc>;
// Owns its bitmaps; an empty slot means "no thumbnail".
using DwgBitmapList = std::vector<std::unique_ptr<Bitmap>>;

// The thumbnail of entry p, or nullptr when its Index lies outside the array or its slot is empty.
const Bitmap* ThumbnailOf(const DwgDocList& docs, const DwgBitmapList& bitmaps, std::size_t p);
Bitmap* ThumbnailAt(DwgBitmapList& bitmaps, std::int64_t slot);

struct ShotSettings {
  std::int32_t BmpWidth = 240;
  std::int32_t BmpHeight = 168;
  std::int32_t TitleHeight1 = 20;
  std::int32_t TitleHeight2 = 42;
  bool ActiveFlag = true;
  bool CmtDispFlag = false;
  bool CmtGetFlag = true;
  // Pace the capture by the CAD program's answers instead of the fixed pauses.
  bool SyncFlag = false;
};

// The public fields of the main window that name the title-block lookup.
struct FormFields {
  WString BlkName = u"TITLE";
  WString BlkName1 = u"TITLE";
  WString BlkName2 = u"TITLE";
  WString AttName = u"ZSHEET";
  WString AttName1 = u"ZSHEET";
  WString AttName2 = u"ZITEM9";
  bool AttFlag1 = true;
  bool AttFlag2 = false;
  WString LspFileName;
  WString LspCmdName;
  WString LspCommand;
  std::int32_t MoveX = 0;
  std::int32_t MoveY = 0;
};

// Takes the active pair over from the stored variants (the page-number variant wins
// when both are chosen; an incomplete variant changes nothing).
void TakeOverActivePair(FormFields& fields);

// Left-fills the comments with blanks to a common length and exchange-sorts the list by
// Comment + ":" + Name in ordinal UTF-16 order. Lists of 0 or 1 entry are left alone.
void SortDwgDocs(DwgDocList& docs);

// The drop-down text of one entry.
WString ComboItemText(const TDwgDoc& doc);

}  // namespace sm
