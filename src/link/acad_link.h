#pragma once
// The link to the running CAD program: the window locator, the command channel and the
// system-variable query. The handles are the program's module-wide state for the CAD
// program; each lookup enumerates afresh and only a match changes its handle.
#include <cstdint>

#include "core/text.h"
#include "platform/services.h"

namespace sm {

class AcadLink {
 public:
  AcadLink(WindowServices& windows, Clock& clock) : windows_(windows), clock_(clock) {}

  Hwnd AcadWnd = 0;
  std::uint32_t AcadProcessId = 0;
  Hwnd AcadTextWnd = 0;
  Hwnd CmdLineCtl = 0;
  Hwnd HistoryCtl = 0;
  Hwnd MdiClientWnd = 0;
  Hwnd ActiveDocWnd = 0;
  Hwnd ViewWnd = 0;

  // A command text holds at most this many units; a longer one is refused.
  static constexpr std::size_t kMaxCommandUnits = 511;

  WString GetWndTitle(Hwnd wnd);
  Hwnd FindAcadWnd();
  Hwnd FindAcadTextWnd();
  Hwnd FindMdiClient();
  Hwnd FindActiveDoc();
  Hwnd FindViewWnd();

  WString GetCtlText(Hwnd ctl);
  WString ReadCmdLine();
  WString ReadHistory();
  bool SendCommand(WStringView cmdText);
  WString GetSysVar(WStringView varName);
  bool ActivateAcad();

  WindowServices& Windows() { return windows_; }
  Clock& Time() { return clock_; }

 private:
  WindowServices& windows_;
  Clock& clock_;
};

}  // namespace sm
