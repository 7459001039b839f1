#include "core/hung_tracker.h"

#include <gtest/gtest.h>

namespace sm {
namespace {

TEST(HungTracker, OneTimeOutShortensLaterWaitsUntilTheProgramAnswers) {
  HungTracker t;
  EXPECT_EQ(t.BoundFor(10), HungTracker::kFullWaitMs);
  t.TimedOut(10);
  EXPECT_EQ(t.BoundFor(10), HungTracker::kProbeWaitMs);
  EXPECT_EQ(t.BoundFor(11), HungTracker::kFullWaitMs);  // other programs are not affected
  t.Answered(10);
  EXPECT_EQ(t.BoundFor(10), HungTracker::kFullWaitMs);
}

}  // namespace
}  // namespace sm
