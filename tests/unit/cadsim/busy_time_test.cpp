#include <gtest/gtest.h>

#include "core/busy_time.h"

namespace cadsim {
namespace {

TEST(BusyTime, WorkQueuedWhileBusyStartsWhenTheWorkBeforeItEnds) {
  BusyTime busy;
  EXPECT_FALSE(busy.Busy(1000));
  EXPECT_EQ(busy.Add(1000, 400), 400u);
  // A second zoom typed ahead 100 ms later waits for the first redraw: 300 + 250 ms from then.
  EXPECT_EQ(busy.Add(1100, 250), 550u);
  EXPECT_TRUE(busy.Busy(1649));
  EXPECT_EQ(busy.Remaining(1649), 1u);
  EXPECT_FALSE(busy.Busy(1650));
  EXPECT_EQ(busy.Remaining(5000), 0u);
  // Idle again: new work counts from the moment it starts, not from the end of the old.
  EXPECT_EQ(busy.Add(9000, 100), 100u);
  EXPECT_FALSE(busy.Busy(9100));
}

TEST(BusyTime, NoTimeIsNoWork) {
  BusyTime busy;
  EXPECT_EQ(busy.Add(50, 0), 0u);
  EXPECT_EQ(busy.Add(50, -20), 0u);
  EXPECT_FALSE(busy.Busy(50));
  busy.Add(50, 30);
  EXPECT_EQ(busy.Add(60, 0), 20u);  // nothing added to the work that runs
}

TEST(BusyTime, FinishEndsTheQueuedWorkAtOnce) {
  BusyTime busy;
  busy.Add(0, 5000);
  busy.Finish();
  EXPECT_FALSE(busy.Busy(1));
  EXPECT_EQ(busy.Add(10, 200), 200u);
}

}  // namespace
}  // namespace cadsim
