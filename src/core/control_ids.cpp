#include "core/control_ids.h"

#include <stdexcept>

namespace sm {

std::uint16_t ControlIds::Next() {
  if (next_ > 0xFFFF) throw std::length_error("a window ran out of control ids");
  return static_cast<std::uint16_t>(next_++);
}

}  // namespace sm
