#pragma once
// A static caption.
#include "ui/forms/window.h"

namespace sm::forms {

class Label : public Window {
 public:
  void Create(Window& parent, const DesignRect& bounds, const WString& caption);
  void SetCaption(const WString& caption) { SetText(caption); }
};

}  // namespace sm::forms
