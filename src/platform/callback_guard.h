#pragma once
// The visitor of a Windows enumeration (EnumWindows, EnumChildWindows,
// EnumDisplayMonitors) runs inside the system's code, which no exception may unwind
// through. The guard keeps the first exception, tells the enumeration to stop, and raises
// it again once the enumeration has returned.
#include <exception>
#include <utility>

namespace sm {

class CallbackGuard {
 public:
  // Runs one visit; the callback returns this to the system: true to go on.
  template <class Visit>
  bool Run(Visit&& visit) noexcept {
    if (error_) return false;  // an enumeration that went on regardless is not visited further
    try {
      return visit();
    } catch (...) {
      error_ = std::current_exception();
      return false;
    }
  }

  // After the enumeration: raises what a visit threw, if anything.
  void RethrowAfterEnumeration() {
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
  }

 private:
  std::exception_ptr error_;
};

}  // namespace sm
