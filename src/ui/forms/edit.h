#pragma once
// A one-line text field.
#include "ui/forms/window.h"

namespace sm::forms {

class Edit : public Window {
 public:
  void Create(Window& parent, const DesignRect& bounds, const WString& text = {});
  // Typing takes digits only (ES_NUMBER); a paste is not checked, so the reader of the
  // text still has to be ready for anything.
  void SetDigitsOnly();
  // Text() and SetText() of the window are the field's text.
};

}  // namespace sm::forms
