#pragma once
// A static caption.
#include "ui/win/window.h"

namespace sm::win {

class Label : public Window {
 public:
  void Create(Window& parent, const DesignRect& bounds, const WString& caption);
  void SetCaption(const WString& caption) { SetText(caption); }
};

}  // namespace sm::win
