#pragma once
// The user's stop of a capture pass or a re-capture, asked through the main window, which
// handles its waiting messages each time it is asked (so it keeps painting). Once asked,
// the stop stays asked.
#include "capture/capture_ui.h"
#include "link/stop_check.h"

namespace sm {

class PassStop final : public StopCheck {
 public:
  explicit PassStop(CaptureUi& ui) : ui_(ui) {}
  bool PumpMessagesAndCheckStop() override {
    asked_ = ui_.PumpMessagesBetweenSteps() || asked_;
    return asked_;
  }
  // Whether the stop was asked by the last look, without looking again.
  bool WasAsked() const { return asked_; }

 private:
  CaptureUi& ui_;
  bool asked_ = false;
};

// The window shows a pass (its progress, the stop) for as long as this lives, whatever way
// the pass ends.
class PassScope {
 public:
  PassScope(CaptureUi& ui, std::int32_t total) : ui_(ui) { ui_.PassStarted(total); }
  ~PassScope() { ui_.PassEnded(); }
  PassScope(const PassScope&) = delete;
  PassScope& operator=(const PassScope&) = delete;

 private:
  CaptureUi& ui_;
};

}  // namespace sm
