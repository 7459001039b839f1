#pragma once
// The capture of every open drawing into the grid, and of one drawing again.
#include "capture/capture_context.h"

namespace sm {

// SpeedButton1Click: captures every open drawing.
void RunCapturePass(CaptureContext& ctx);
// N5Click: captures the drawing under the last mouse position again.
void RunRecapture(CaptureContext& ctx);

}  // namespace sm
