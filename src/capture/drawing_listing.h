#pragma once
// The CAD program's open drawings as a pass lists them, the list as the window shows it,
// and the start-up grid of cached drawings, which shares both.
#include "capture/capture_context.h"

namespace sm {

// The open drawings in the MDI client's order: every child window whose caption is a
// drawing's, numbered in that order. Only window lookups go to the CAD program.
DwgDocList ListOpenDrawings(AcadLink& link, WindowServices& windows);

// The list sorted in the chosen order, the drop-down refilled and the grid laid out for it,
// with drawing `selected` chosen in the drop-down.
void ShowSortedList(CaptureContext& ctx, Hwnd selected);

// At start, with the setting on: the CAD program's open drawings as the pass would list
// them, each with the thumbnail and sheet number of the one cache entry with its caption,
// sorted as after a pass, with the active drawing selected; the extra fields only where
// they were read with the tags of the settings. Nothing is sent to the CAD
// program. Returns the windows of the drawings listed.
std::vector<Hwnd> ShowCachedDrawings(CaptureContext& ctx);

}  // namespace sm
