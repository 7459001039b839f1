// The handlers of TForm2 that drive the CAD program: the capture pass, the re-capture
// and the drawing activation. They run the capture logic on this window through
// CaptureUi.
#include "ui/sheetmosaic_unit.h"

namespace sm {

// "キャプチャ": the capture pass over all open drawings.
void TForm2::SpeedButton1Click() {
  // Hook: run the capture pass here once the AutoCAD link is part of the module.
}

// "再キャプチャ": the re-capture of the drawing under MoveX, MoveY.
void TForm2::N5Click() {
  // Hook: run the single-drawing re-capture here.
}

// A double-click on a cell: that drawing becomes the CAD program's active one.
void TForm2::DrawGrid1DblClick() {
  // Hook: run the drawing activation here.
}

}  // namespace sm
