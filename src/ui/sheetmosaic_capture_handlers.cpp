// The main window's handlers that talk to the CAD program: the capture pass, the
// re-capture and the activation by double-click. The logic lives in src/capture.
#include "capture/capture_pass.h"
#include "capture/drawing_activation.h"
#include "ui/sheetmosaic_unit.h"

namespace sm {

namespace {

// The pass blocks the window for a few seconds per drawing; show that it is busy.
class WaitCursor {
 public:
  WaitCursor() : previous_(::SetCursor(::LoadCursorW(nullptr, IDC_WAIT))) {}
  ~WaitCursor() { ::SetCursor(previous_); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  HCURSOR previous_;
};

}  // namespace

// The capture logic works on this window, the module's drawing list and the CAD link.
CaptureContext TForm2::CaptureContextFor() {
  return CaptureContext{module_.Os.services, module_.Link, *this, DwgDocs, DwgBitmaps, Shot, *this};
}

// "キャプチャ": every open drawing of the CAD program into the grid. While a pass runs
// the button reads "中止" and a click on it stops the pass.
void TForm2::SpeedButton1Click() {
  if (passRunning_) {
    stopAsked_ = true;
    return;
  }
  WaitCursor busy;
  CaptureContext ctx = CaptureContextFor();
  RunCapturePass(ctx);
  DrawGrid1.Invalidate();
}

// "再キャプチャ": the re-capture of the drawing under MoveX, MoveY.
void TForm2::N5Click() {
  WaitCursor busy;
  CaptureContext ctx = CaptureContextFor();
  RunRecapture(ctx);
}

// "応答を待ってキャプチャ": the capture waits for the CAD program instead of fixed pauses.
void TForm2::N6Click() {
  Shot.SyncFlag = !Shot.SyncFlag;
  N6.SetChecked(Shot.SyncFlag);
}

// A double-click on a cell: that drawing becomes the CAD program's active one.
void TForm2::DrawGrid1DblClick() {
  CaptureContext ctx = CaptureContextFor();
  ActivateDrawing(ctx);
}

}  // namespace sm
