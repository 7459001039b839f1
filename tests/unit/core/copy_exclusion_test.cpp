#include "core/copy_exclusion.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace sm {
namespace {

struct SystemCase {
  const char* what;
  bool underWine;
  std::uint32_t major, build;
  bool offers;
};

class OffersCopyExclusionTest : public ::testing::TestWithParam<SystemCase> {};

TEST_P(OffersCopyExclusionTest, OnlyWindowsThatKnowsTheExclusion) {
  const SystemCase& c = GetParam();
  EXPECT_EQ(OffersCopyExclusion(c.underWine, c.major, c.build), c.offers);
}

INSTANTIATE_TEST_SUITE_P(
    Systems, OffersCopyExclusionTest,
    ::testing::Values(SystemCase{"Windows7", false, 6, 7601, false},
                      SystemCase{"Windows10Build1909", false, 10, 18363, false},
                      SystemCase{"Windows10Build2004", false, 10, kFirstBuildWithCopyExclusion, true},
                      SystemCase{"Windows11", false, 10, 22631, true},
                      SystemCase{"LaterMajorVersion", false, 11, 100, true},
                      // Wine reports the version it imitates but ignores the affinity.
                      SystemCase{"WineAsWindows11", true, 10, 22631, false},
                      SystemCase{"WineAsWindows7", true, 6, 7601, false}),
    [](const auto& info) { return std::string(info.param.what); });

// The window's affinity as a scripted system keeps it: what `set` takes, what `get` gives.
struct AffinityCase {
  const char* what;
  bool setTaken;                     // the system accepts the affinity asked for
  std::optional<std::uint32_t> get;  // what reads back; nothing when the read fails
  bool excluded;                     // the window is left out of copies (not stepped aside)
  std::vector<std::uint32_t> sets;   // the affinities set, in order
};

class SetAffinityReadBackTest : public ::testing::TestWithParam<AffinityCase> {};

TEST_P(SetAffinityReadBackTest, TrustsOnlyAnAffinityThatReadsBackAsSet) {
  const AffinityCase& c = GetParam();
  std::vector<std::uint32_t> sets;
  const AffinityCalls calls{[&](std::uint32_t a) {
                              sets.push_back(a);
                              return a == kAffinityNone || c.setTaken;
                            },
                            [&](std::uint32_t& a) {
                              if (!c.get) return false;
                              a = *c.get;
                              return true;
                            }};
  EXPECT_EQ(SetAffinityReadBack(calls, kAffinityExcludeFromCapture), c.excluded);
  EXPECT_EQ(sets, c.sets);
}

constexpr std::uint32_t kMonitorOnly = 0x00000001;  // WDA_MONITOR: a black box in copies

INSTANTIATE_TEST_SUITE_P(
    Answers, SetAffinityReadBackTest,
    ::testing::Values(
        AffinityCase{"ReadsBackAsSet", true, kAffinityExcludeFromCapture, true, {kAffinityExcludeFromCapture}},
        AffinityCase{"Refused", false, kAffinityNone, false, {kAffinityExcludeFromCapture}},
        // Taken as "monitor only", the window would show as a black box: undone.
        AffinityCase{"ReadsBackAsMonitorOnly", true, kMonitorOnly, false, {kAffinityExcludeFromCapture, kAffinityNone}},
        AffinityCase{"ReadsBackAsNone", true, kAffinityNone, false, {kAffinityExcludeFromCapture, kAffinityNone}},
        AffinityCase{"ReadBackFails", true, std::nullopt, false, {kAffinityExcludeFromCapture, kAffinityNone}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(SetAffinityReadBack, TakingTheWindowBackInIsCheckedTheSameWay) {
  std::uint32_t affinity = kAffinityExcludeFromCapture;
  const AffinityCalls calls{[&](std::uint32_t a) {
                              affinity = a;
                              return true;
                            },
                            [&](std::uint32_t& a) {
                              a = affinity;
                              return true;
                            }};
  EXPECT_TRUE(SetAffinityReadBack(calls, kAffinityNone));
  EXPECT_EQ(affinity, kAffinityNone);
}

}  // namespace
}  // namespace sm
