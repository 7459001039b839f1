#pragma once
// The one end of every capture pass and re-capture, whatever ended it: the last drawing, a
// stop, an exception, the window being closed or the CAD program going away. What the CAD
// program was sent and not finished (CadLeftovers) is finished once, and the drawing that
// was active before a pass is activated again.
#include <optional>

#include "capture/cad_leftovers.h"
#include "capture/capture_context.h"
#include "link/stop_check.h"

namespace sm {

// Waits, keeping the window answering through `pump`, until the CAD program's thread
// answers a WM_NULL, at most `boundMs`. A CAD program still busy at the bound is taken as
// ready all the same: each send is bounded by itself, and one that recovers soon still
// takes it. False when the CAD program is gone or hung: nothing more is sent to it.
bool CadReadyForCleanUp(CaptureContext& ctx, std::uint32_t boundMs, StopCheck& pump);

// After a pass that ran to its last drawing with nothing left over, only the activation of
// `reactivate` goes out, as in every complete pass. Otherwise (`interrupted`, or something
// left over) each command waits first: the wait still owed, then the idle prompt when the
// pacing watches it, then a WM_NULL answered. The waits pump the window but are never cut
// by a stop. A CAD program that is hung or gone ends the clean-up at once.
void FinishWithCadProgram(CaptureContext& ctx, CadLeftovers& left, StopCheck& pump, bool interrupted,
                          std::optional<Hwnd> reactivate);

}  // namespace sm
