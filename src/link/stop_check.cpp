#include "link/stop_check.h"

#include <algorithm>

namespace sm {

bool PauseUnlessStopped(Clock& clock, std::uint32_t ms, StopCheck& stop) {
  // The end is read from the clock, not summed from the slices: each sleep runs over a
  // little and the pumping takes its time, which summed over the slices of a pass would
  // lengthen every pause by some per cent.
  const std::uint64_t end = clock.NowMs() + ms;
  for (std::uint64_t now = clock.NowMs(); now < end; now = clock.NowMs()) {
    if (stop.PumpMessagesAndCheckStop()) return false;
    clock.Sleep(static_cast<std::uint32_t>(std::min<std::uint64_t>(kPauseSliceMs, end - now)));
  }
  return true;
}

}  // namespace sm
