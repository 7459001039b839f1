#pragma once
// A raised panel that holds controls (the tool bar of the main window).
#include "ui/forms/window.h"

namespace sm::forms {

class Panel : public Window {
 public:
  void Create(Window& parent, const DesignRect& bounds);

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
};

}  // namespace sm::forms
