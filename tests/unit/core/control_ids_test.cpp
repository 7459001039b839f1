#include "core/control_ids.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace sm {
namespace {

// A dialog opened for the thousandth time numbers its controls as it did the first time:
// the numbers belong to the window, not to the process.
TEST(ControlIds, EachWindowNumbersItsOwnChildren) {
  const auto numbersOfADialog = [] {
    ControlIds ids;
    std::set<std::uint16_t> numbers;
    for (int control = 0; control < 40; ++control) numbers.insert(ids.Next());
    return numbers;
  };
  const auto first = numbersOfADialog();
  for (int opening = 0; opening < 2000; ++opening) ASSERT_EQ(numbersOfADialog(), first) << opening;
  EXPECT_EQ(first.size(), 40u);
  EXPECT_EQ(*first.begin(), ControlIds::kFirst);
}

TEST(ControlIds, RunningOutThrowsInsteadOfReachingTheDialogKeys) {
  ControlIds ids;
  std::uint16_t last = 0;
  for (std::uint32_t n = ControlIds::kFirst; n <= 0xFFFF; ++n) last = ids.Next();
  EXPECT_EQ(last, 0xFFFF);
  EXPECT_THROW(ids.Next(), std::length_error);
}

}  // namespace
}  // namespace sm
