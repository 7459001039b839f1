#include "ui/forms/check_box.h"

namespace sm::forms {

void CheckBox::Create(Window& parent, const DesignRect& bounds, const WString& caption, bool checked) {
  // BS_CHECKBOX, not BS_AUTOCHECKBOX: the control never changes its own state.
  CreateControl(L"BUTTON", BS_CHECKBOX | WS_TABSTOP, 0, parent, bounds, caption);
  checked_ = checked;
  SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CheckBox::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  OnClick();
}

bool CheckBox::OnCommand(WORD code) {
  if (code != BN_CLICKED) return false;
  SetChecked(!checked_);
  return true;
}

}  // namespace sm::forms
