#pragma once
// The program's main window stays on top, often right over the CAD view. For as long as
// this guard lives, none of the program's own windows shows in a screen area: each one
// over it is left out of screen copies where Windows can do that, otherwise stepped just
// off the area, keeping to its monitor; at the end each is taken back in or put back
// exactly where it stood, at its size (a window that went onto a monitor of another DPI
// came back from it resized by Windows).
#include <cstdint>
#include <vector>

#include "platform/services.h"

namespace sm {

class OwnWindowsOutOfGrab {
 public:
  // Time for the composition, and for a program that paints what a moved window uncovered.
  static constexpr std::uint32_t kSettleMs = 50;

  OwnWindowsOutOfGrab(WindowServices& windows, Clock& clock, const ScreenRect& area);
  ~OwnWindowsOutOfGrab();
  OwnWindowsOutOfGrab(const OwnWindowsOutOfGrab&) = delete;
  OwnWindowsOutOfGrab& operator=(const OwnWindowsOutOfGrab&) = delete;

 private:
  void PutBack() noexcept;

  struct Moved {
    Hwnd wnd;
    ScreenRect rect;  // where it stood, with its size
  };
  WindowServices& windows_;
  std::vector<Hwnd> excluded_;
  std::vector<Moved> moved_;
};

}  // namespace sm
