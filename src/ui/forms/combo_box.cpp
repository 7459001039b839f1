#include "ui/forms/combo_box.h"

#include <commctrl.h>

#include <string>

namespace sm::forms {

void ComboBox::Create(Window& parent, const DesignRect& bounds, int dropDownCount) {
  dropDownCount_ = dropDownCount;
  CreateControl(L"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, parent, bounds);
  SendMessageW(Handle(), CB_SETMINVISIBLE, static_cast<WPARAM>(dropDownCount), 0);
}

// The window height of a drop-down list is its field plus the dropped list.
int ComboBox::WindowHeightFor(int scaledHeight) const {
  const int itemHeight = Handle() ? static_cast<int>(SendMessageW(Handle(), CB_GETITEMHEIGHT, 0, 0)) : 0;
  return scaledHeight + (itemHeight > 0 ? itemHeight : scaledHeight) * dropDownCount_ + 2;
}

void ComboBox::Clear() { SendMessageW(Handle(), CB_RESETCONTENT, 0, 0); }

void ComboBox::AddItem(const WString& text, std::int32_t value) {
  const LRESULT index = SendMessageW(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(text)));
  if (index >= 0) SendMessageW(Handle(), CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(value));
}

int ComboBox::Count() const { return static_cast<int>(SendMessageW(Handle(), CB_GETCOUNT, 0, 0)); }


std::int32_t ComboBox::ItemValue(int index) const {
  if (index < 0 || index >= Count()) return -1;
  return static_cast<std::int32_t>(SendMessageW(Handle(), CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

// CB_GETCURSEL gives CB_ERR (-1) when nothing is selected.
int ComboBox::ItemIndex() const { return static_cast<int>(SendMessageW(Handle(), CB_GETCURSEL, 0, 0)); }

// CB_SETCURSEL sends no CBN_SELCHANGE, so no OnChange runs. An index past the items is
// passed as -1: Windows clears the selection for it, but not every implementation does.
void ComboBox::SetItemIndex(int index) {
  if (index < 0 || index >= Count()) index = -1;
  SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

bool ComboBox::OnCommand(WORD code) {
  if (code != CBN_SELCHANGE) return false;
  OnChange();
  return true;
}

}  // namespace sm::forms
