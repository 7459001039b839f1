#include "capture/pass_activation.h"

namespace sm {

bool BringCadForPass(CaptureContext& ctx) {
  auto& win = ctx.os.windows;
  auto& link = ctx.link;
  // A handle kept from a CAD program that has closed since is no CAD program either.
  if (link.FindAcadWnd() == 0 || !win.IsWindow(link.AcadWnd)) return false;
  if (win.IsIconic(link.AcadWnd)) win.RestoreMinimised(link.AcadWnd);
  win.SetForegroundWindow(link.AcadWnd);
  link.FindMdiClient();
  return true;
}

void ActivateForPass(CaptureContext& ctx, Hwnd child, StopCheck& stop, CadLeftovers& left) {
  auto& link = ctx.link;
  ctx.os.windows.MdiActivate(link.MdiClientWnd, child);
  left.busyBound = bound::kAfterActivationMs;
  link.Pacing().AfterActivation(link.MdiClientWnd, child, stop);
}

}  // namespace sm
