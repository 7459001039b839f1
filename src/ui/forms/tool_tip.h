#pragma once
// A standard tooltip (comctl32 TOOLTIPS_CLASS) for one area of a control. The control
// moves the area to the part under the pointer and supplies the text on TTN_GETDISPINFO
// from its own buffer, as a text may be longer than the notification's 80 characters.
#include <windows.h>

#include "core/text.h"

namespace sm::forms {

class ToolTip {
 public:
  ToolTip() = default;
  ~ToolTip();
  ToolTip(const ToolTip&) = delete;
  ToolTip& operator=(const ToolTip&) = delete;

  // One tool on control, asking control for its text; lines break at CR LF.
  void Create(HWND control);
  HWND Handle() const { return tip_; }
  // The area of the tool in control's client coordinates; a new area shows the tip anew.
  void SetArea(const RECT& area);
  // Answers a TTN_GETDISPINFOW notification with text, which must outlive the tip's use of it.
  static void Answer(LPARAM notification, const WString& text);
  static bool IsTextRequest(LPARAM notification);

 private:
  HWND tip_ = nullptr;
  HWND control_ = nullptr;
  RECT area_{};
};

}  // namespace sm::forms
