#pragma once
// A framed group with a caption that holds controls. Disabling it disables the controls
// inside as well (their parent takes no input).
#include "ui/forms/window.h"

namespace sm::forms {

class GroupBox : public Window {
 public:
  void Create(Window& parent, const DesignRect& bounds, const WString& caption);

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
};

}  // namespace sm::forms
