#pragma once
// The CAD program's open drawings as a pass lists them, and the list as the window shows it.
#include "capture/capture_context.h"

namespace sm {

// The open drawings in the MDI client's order: every child window whose caption is a
// drawing's, numbered in that order. Only window lookups go to the CAD program.
DwgDocList ListOpenDrawings(AcadLink& link, WindowServices& windows);

// The list sorted in the chosen order, the drop-down refilled and the grid laid out for it,
// with drawing `selected` chosen in the drop-down.
void ShowSortedList(CaptureContext& ctx, Hwnd selected);

}  // namespace sm
