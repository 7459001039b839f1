#include "ui/forms/edit.h"

namespace sm::forms {

void Edit::Create(Window& parent, const DesignRect& bounds, const WString& text) {
  CreateControl(L"EDIT", ES_AUTOHSCROLL | ES_LEFT | WS_TABSTOP, WS_EX_CLIENTEDGE, parent, bounds, text);
}

void Edit::SetDigitsOnly() {
  if (Handle()) SetWindowLongPtrW(Handle(), GWL_STYLE, GetWindowLongPtrW(Handle(), GWL_STYLE) | ES_NUMBER);
}

}  // namespace sm::forms
