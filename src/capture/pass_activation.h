#pragma once
// What every pass over the CAD program's drawings does the same way, the capture's and the
// command run's: bringing the CAD program forward, and activating one drawing with the
// pacing's wait after it.
#include "capture/cad_leftovers.h"
#include "capture/capture_context.h"
#include "link/stop_check.h"

namespace sm {

// Finds the CAD program, restores it when minimised, brings it forward and finds its MDI
// client. False when no CAD program runs (a handle left from one that has closed included).
bool BringCadForPass(CaptureContext& ctx);

// Activates a drawing for a pass; the pacing's wait after it answers to `stop`, and `left`
// notes how long the CAD program may take over it.
void ActivateForPass(CaptureContext& ctx, Hwnd child, StopCheck& stop, CadLeftovers& left);

}  // namespace sm
