#pragma once
// A double-click on a cell brings that drawing forward in the CAD program; nothing is
// captured.
#include "capture/capture_context.h"

namespace sm {

// DrawGrid1DblClick: makes the current cell's drawing the CAD program's active one.
void ActivateDrawing(CaptureContext& ctx);

}  // namespace sm
