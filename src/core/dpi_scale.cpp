#include "core/dpi_scale.h"

namespace sm {

std::int32_t ScaleForDpi(std::int32_t value, std::uint32_t dpi) {
  const std::int64_t product = static_cast<std::int64_t>(value) * dpi;
  const std::int64_t half = 48;
  return static_cast<std::int32_t>(product >= 0 ? (product + half) / 96 : -((-product + half) / 96));
}

}  // namespace sm
