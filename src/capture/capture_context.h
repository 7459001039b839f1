#pragma once
// What the capture pass, the re-capture and the drawing activation work on: the
// platform services, the CAD link, the main window and the shared drawing list.
#include "capture/capture_ui.h"
#include "core/drawing_list.h"
#include "link/acad_link.h"
#include "platform/services.h"

namespace sm {

struct CaptureContext {
  Services& os;
  AcadLink& link;
  CaptureUi& ui;
  DwgDocList& DwgDocs;
  DwgBitmapList& DwgBitmaps;
  const ShotSettings& settings;
  const FormFields& fields;
};

// SpeedButton1Click: captures every open drawing.
void RunCapturePass(CaptureContext& ctx);
// N5Click: captures the drawing under the last mouse position again.
void RunRecapture(CaptureContext& ctx);
// DrawGrid1DblClick: makes the current cell's drawing the CAD program's active one.
void ActivateDrawing(CaptureContext& ctx);

}  // namespace sm
