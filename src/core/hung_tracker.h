#pragma once
// How long a message to another program may wait. A program that let one message time
// out is taken as hung: later messages to it only probe briefly, so a hung CAD program
// costs one full wait rather than one per message, until it answers again.
#include <cstdint>
#include <set>

namespace sm {

class HungTracker {
 public:
  static constexpr std::uint32_t kFullWaitMs = 5000;  // as long as Windows waits before calling a window hung
  static constexpr std::uint32_t kProbeWaitMs = 100;

  std::uint32_t BoundFor(std::uint32_t processId) const {
    return hung_.count(processId) ? kProbeWaitMs : kFullWaitMs;
  }
  void Answered(std::uint32_t processId) { hung_.erase(processId); }
  void TimedOut(std::uint32_t processId) { hung_.insert(processId); }

  // One message to a window of the program: send(waitMs) sends it bounded by that wait and
  // tells whether it was answered; windowExists() is asked after a failure, because a window
  // that is gone fails at once and says nothing about its program. The Win32 side and the
  // tests' fake both send through here, so a hung program is bounded the same in both.
  template <class SendBounded, class WindowExists>
  bool Send(std::uint32_t processId, SendBounded&& send, WindowExists&& windowExists) {
    if (send(BoundFor(processId))) {
      Answered(processId);
      return true;
    }
    if (windowExists()) TimedOut(processId);
    return false;
  }

 private:
  std::set<std::uint32_t> hung_;
};

}  // namespace sm
