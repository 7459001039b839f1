#include "core/dpi_scale.h"

#include <gtest/gtest.h>

namespace sm {
namespace {

TEST(DpiScale, RoundsHalfAwayFromZeroLikeMulDiv) {
  struct Case { std::int32_t value; std::uint32_t dpi; std::int32_t expected; };
  const Case cases[] = {
      {747, 96, 747}, {747, 144, 1121},  // 1120.5 rounds up
      {507, 120, 634},                   // 633.75
      {-1, 144, -2},                     // -1.5 rounds away from zero, like MulDiv
      {-11, 144, -17},                   // the font height: -16.5
      {57, 192, 114}, {0, 144, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScaleForDpi(c.value, c.dpi), c.expected) << c.value << " at " << c.dpi;
  }
}

}  // namespace
}  // namespace sm
