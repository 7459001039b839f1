#pragma once
// A raised panel that holds controls (the tool bar of the main window).
#include "ui/win/window.h"

namespace sm::win {

class Panel : public Window {
 public:
  void Create(Window& parent, const DesignRect& bounds);

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
};

}  // namespace sm::win
