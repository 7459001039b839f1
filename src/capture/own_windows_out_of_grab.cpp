#include "capture/own_windows_out_of_grab.h"

#include "core/step_aside.h"

namespace sm {

namespace {
ViewRect AsRect(const ScreenRect& r) { return ViewRect{r.left, r.top, r.right, r.bottom}; }
bool SameRect(const ScreenRect& a, const ScreenRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
}  // namespace

OwnWindowsOutOfGrab::OwnWindowsOutOfGrab(WindowServices& windows, Clock& clock, const ScreenRect& area)
    : windows_(windows) {
  try {
    std::vector<ViewRect> monitors;
    for (const ScreenRect& m : windows_.MonitorRects()) monitors.push_back(AsRect(m));
    for (Hwnd wnd : windows_.OwnVisibleWindows()) {
      ScreenRect rect;
      if (!windows_.GetWindowRect(wnd, rect) || !Overlaps(AsRect(rect), AsRect(area))) continue;
      if (windows_.ExcludeFromScreenCopy(wnd, true)) {
        excluded_.push_back(wnd);
        continue;
      }
      const StepOffset step = StepAsideOffset(AsRect(rect), AsRect(area), monitors);
      moved_.push_back({wnd, rect});
      windows_.MoveOwnWindow(wnd, rect.left + step.dx, rect.top + step.dy);
    }
  } catch (...) {
    // A guard whose constructor throws runs no destructor: put back what was changed.
    PutBack();
    throw;
  }
  if (!excluded_.empty() || !moved_.empty()) clock.Sleep(kSettleMs);
}

OwnWindowsOutOfGrab::~OwnWindowsOutOfGrab() { PutBack(); }

void OwnWindowsOutOfGrab::PutBack() noexcept {
  // Best effort: a window that cannot be put back must not stop the others.
  for (auto it = moved_.rbegin(); it != moved_.rend(); ++it) {
    try {
      // Coming back onto a monitor of another DPI, Windows gives the window the size it
      // suggests with WM_DPICHANGED, which the window takes, instead of the one asked for;
      // on the right monitor again, a second placing gives it its size.
      windows_.PlaceOwnWindow(it->wnd, it->rect);
      ScreenRect now;
      if (windows_.GetWindowRect(it->wnd, now) && !SameRect(now, it->rect)) windows_.PlaceOwnWindow(it->wnd, it->rect);
    } catch (...) {
    }
  }
  for (Hwnd wnd : excluded_) {
    try {
      windows_.ExcludeFromScreenCopy(wnd, false);
    } catch (...) {
    }
  }
  moved_.clear();
  excluded_.clear();
}

}  // namespace sm
