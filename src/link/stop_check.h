#pragma once
// The user's stop as the capture's waits see it. A wait of a capture pass is taken in short
// slices; between them the program's window must keep answering (its messages are pumped)
// and the stop is looked at. Each wait is handed the check that fits it: the pass's own,
// which a stop cuts short, or one that only pumps, for the waits that the CAD program is
// owed whatever happens.
#include <cstdint>

#include "platform/services.h"

namespace sm {

class StopCheck {
 public:
  virtual ~StopCheck() = default;
  // Handles the messages waiting for the program's windows, then tells whether the wait
  // (and the pass) is to stop.
  virtual bool PumpMessagesAndCheckStop() = 0;
};

// Outside a pass: no window to keep answering, no stop.
class NoStop final : public StopCheck {
 public:
  bool PumpMessagesAndCheckStop() override { return false; }
};

// A check that keeps the window answering but never stops: the waits in front of the
// clean-up, which a stop must not shorten.
class PumpOnly final : public StopCheck {
 public:
  explicit PumpOnly(StopCheck& pump) : pump_(pump) {}
  bool PumpMessagesAndCheckStop() override {
    pump_.PumpMessagesAndCheckStop();
    return false;
  }

 private:
  StopCheck& pump_;
};

// How long one slice of a pause is: a stop ends a pause within this time, and the window
// is painted at least this often.
inline constexpr std::uint32_t kPauseSliceMs = 50;

// Sleeps `ms` in slices, pumping and asking the check before each one. False when the stop
// cut the pause short.
bool PauseUnlessStopped(Clock& clock, std::uint32_t ms, StopCheck& stop);

}  // namespace sm
