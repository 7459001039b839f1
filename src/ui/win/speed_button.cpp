#include "ui/win/speed_button.h"

namespace sm::win {

void SpeedButton::Create(Window& parent, const DesignRect& bounds, const WString& caption) {
  CreateControl(L"BUTTON", BS_PUSHBUTTON | BS_FLAT, 0, parent, bounds, caption);
}

bool SpeedButton::OnCommand(WORD code) {
  if (code != BN_CLICKED) return false;
  OnClick();
  return true;
}

}  // namespace sm::win
