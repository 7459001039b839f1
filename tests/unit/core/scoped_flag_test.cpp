#include "core/scoped_flag.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace sm {
namespace {

TEST(ScopedFlag, HoldsItsValueInsideAndGivesTheFormerBackOnEveryWayOut) {
  for (const bool before : {false, true}) {
    for (const bool value : {false, true}) {
      bool flag = before;
      bool inside = !value;
      {
        ScopedFlag set(flag, value);
        inside = flag;
      }
      EXPECT_EQ(inside, value);
      EXPECT_EQ(flag, before);

      // The painting that throws half-way.
      EXPECT_THROW(
          {
            ScopedFlag set(flag, value);
            throw std::runtime_error("paint failed");
          },
          std::runtime_error);
      EXPECT_EQ(flag, before) << "after a throw, from " << before << " set to " << value;
    }
  }
}

TEST(ScopedFlag, NestedScopesUnwindInTurn) {
  bool flag = false;
  {
    ScopedFlag outer(flag);
    {
      ScopedFlag inner(flag, false);
      EXPECT_FALSE(flag);
    }
    EXPECT_TRUE(flag);
  }
  EXPECT_FALSE(flag);
}

}  // namespace
}  // namespace sm
