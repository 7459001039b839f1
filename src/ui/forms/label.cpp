#include "ui/forms/label.h"

namespace sm::forms {

void Label::Create(Window& parent, const DesignRect& bounds, const WString& caption) {
  // SS_NOPREFIX: an "&" in a caption is shown as it is.
  CreateControl(L"STATIC", SS_LEFT | SS_NOPREFIX, 0, parent, bounds, caption);
}

}  // namespace sm::forms
