#pragma once
// A check box whose state changes only through SetChecked: a user's click toggles it
// there, so OnClick runs for every change of state, whether the user or the program
// made it, and never when the state stays.
#include "ui/forms/event.h"
#include "ui/forms/window.h"

namespace sm::forms {

class CheckBox : public Window {
 public:
  void Create(Window& parent, const DesignRect& bounds, const WString& caption, bool checked);
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  void SetCaption(const WString& caption) { SetText(caption); }

  Event<> OnClick;

 protected:
  bool OnCommand(WORD code) override;

 private:
  bool checked_ = false;
};

}  // namespace sm::forms
