#pragma once
// Numbers for the child windows of one parent. Each window numbers its own children, so
// that opening a dialog a thousand times never wraps a process-wide count into the
// numbers of the dialog keys.
#include <cstdint>

namespace sm {

class ControlIds {
 public:
  // Above IDOK (1) and IDCANCEL (2), so that the dialog keys never reach a control that was
  // not marked as the default or cancel button.
  static constexpr std::uint16_t kFirst = 100;

  // The next free number; throws std::length_error rather than wrapping.
  std::uint16_t Next();

 private:
  std::uint32_t next_ = kFirst;
};

}  // namespace sm
