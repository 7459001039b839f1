#pragma once
// A tool-bar button: a click runs OnClick. It is not a tab stop.
#include "ui/win/event.h"
#include "ui/win/window.h"

namespace sm::win {

class SpeedButton : public Window {
 public:
  void Create(Window& parent, const DesignRect& bounds, const WString& caption);
  void SetCaption(const WString& caption) { SetText(caption); }
  WString Caption() const { return Text(); }

  Event<> OnClick;

 protected:
  bool OnCommand(WORD code) override;
};

}  // namespace sm::win
