#include "core/hung_tracker.h"

#include <gtest/gtest.h>

#include <vector>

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

// One bounded message as both window services send it: the wait it was given, and what
// its outcome teaches the tracker.
TEST(HungTracker, SendGivesTheBoundAndOnlyARealTimeOutMarksTheProgram) {
  HungTracker t;
  std::vector<std::uint32_t> waits;
  auto timesOut = [&](std::uint32_t bound) { waits.push_back(bound); return false; };
  auto answers = [&](std::uint32_t bound) { waits.push_back(bound); return true; };
  auto alive = [] { return true; };
  auto gone = [] { return false; };

  EXPECT_FALSE(t.Send(10, timesOut, gone));  // a window that is gone says nothing of its program
  EXPECT_EQ(t.BoundFor(10), HungTracker::kFullWaitMs);
  EXPECT_FALSE(t.Send(10, timesOut, alive));
  EXPECT_FALSE(t.Send(10, timesOut, alive));
  EXPECT_TRUE(t.Send(10, answers, alive));
  EXPECT_TRUE(t.Send(10, answers, alive));
  EXPECT_EQ(waits, (std::vector<std::uint32_t>{HungTracker::kFullWaitMs, HungTracker::kFullWaitMs,
                                                HungTracker::kProbeWaitMs, HungTracker::kProbeWaitMs,
                                                HungTracker::kFullWaitMs}));
}

}  // namespace
}  // namespace sm
