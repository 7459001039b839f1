#pragma once
// The system's progress bar (msctls_progress32): a range from 0 and a position in it.
#include "ui/forms/window.h"

namespace sm::forms {

class ProgressBar : public Window {
 public:
  void Create(Window& parent, const DesignRect& bounds);
  void SetRange(int maximum);  // 0 .. maximum
  void SetPosition(int position);
};

}  // namespace sm::forms
