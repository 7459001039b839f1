#include "link/stop_check.h"

#include <algorithm>

namespace sm {

bool PauseUnlessStopped(Clock& clock, std::uint32_t ms, StopCheck& stop) {
  for (std::uint32_t slept = 0; slept < ms;) {
    if (stop.PumpMessagesAndCheckStop()) return false;
    const std::uint32_t slice = std::min(kPauseSliceMs, ms - slept);
    clock.Sleep(slice);
    slept += slice;
  }
  return true;
}

}  // namespace sm
