// cadsim: a stand-in for the CAD program. It shows the windows that Sheetmosaic looks for
// (an MFC-style MDI frame with one view per drawing, and a text window with a prompt and a
// history control), takes typed commands through WM_COPYDATA, and writes DXF files.
#include <windows.h>

#include "win32/app.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  static cadsim::App app;
  cadsim::App::instance_ = &app;
  return app.Run(instance, show);
}
