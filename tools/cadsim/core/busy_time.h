#pragma once
// When the simulated CAD program is busy: every redraw and export adds its time after the
// work already queued (zooms typed ahead add up), on a millisecond clock the host gives.
// Platform-free so that the arithmetic is tested; the host decides what busy means for its
// message loop (see --busy-blocks in tools/cadsim/README.md).
#include <cstdint>

namespace cadsim {

class BusyTime {
 public:
  // Queues work of `ms` milliseconds at `now`; returns how long from now until all queued
  // work is done. No time (0 or less) queues nothing.
  std::uint64_t Add(std::uint64_t now, int ms);
  bool Busy(std::uint64_t now) const { return now < until_; }
  // Milliseconds from `now` until the queued work is done; 0 when idle.
  std::uint64_t Remaining(std::uint64_t now) const { return Busy(now) ? until_ - now : 0; }
  // Ends the queued work at once (an export is finished before the next one starts).
  void Finish() { until_ = 0; }

 private:
  std::uint64_t until_ = 0;
};

}  // namespace cadsim
