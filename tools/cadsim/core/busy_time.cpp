#include "core/busy_time.h"

#include <algorithm>

namespace cadsim {

std::uint64_t BusyTime::Add(std::uint64_t now, int ms) {
  if (ms > 0) until_ = std::max(now, until_) + static_cast<std::uint64_t>(ms);
  return Remaining(now);
}

}  // namespace cadsim
