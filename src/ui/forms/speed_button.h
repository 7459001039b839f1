#pragma once
// A tool-bar button that never takes the keyboard focus, so the grid keeps it while the
// user works the tool bar. A click (press and release inside) runs OnClick.
#include "ui/forms/event.h"
#include "ui/forms/window.h"

namespace sm::forms {

class SpeedButton : public Window {
 public:
  void Create(Window& parent, const DesignRect& bounds, const WString& caption);
  void SetCaption(const WString& caption);
  WString Caption() const { return Text(); }
  // Shift was down at the press or the release of the last click, as the click's own mouse
  // messages carry it (MK_SHIFT): the state at the moment of the click, however late the
  // click is handled and whichever window had the keyboard.
  bool ClickedWithShift() const { return clickedWithShift_; }

  Event<> OnClick;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void Paint(HDC dc, const RECT& bounds);
  bool PointerInside(LPARAM lp) const;

  bool pressed_ = false;   // the left button went down on it and is still held
  bool inside_ = false;    // the pointer is over it while pressed
  bool shiftAtPress_ = false;
  bool clickedWithShift_ = false;
};

}  // namespace sm::forms
