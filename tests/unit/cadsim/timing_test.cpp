#include <gtest/gtest.h>

#include <set>

#include "core/host_options.h"
#include "core/timing.h"

namespace cadsim {
namespace {

TEST(MsRange, ParsesARangeOrOneValue) {
  struct Case {
    const char16_t* text;
    std::optional<MsRange> range;
  };
  for (const Case& c : {Case{u"400-1200", MsRange{400, 1200}}, Case{u"500", MsRange{500, 500}},
                        Case{u"0-0", MsRange{0, 0}}, Case{u"1200-400", std::nullopt}, Case{u"-5", std::nullopt},
                        Case{u"5-", std::nullopt}, Case{u"", std::nullopt}, Case{u"1 - 2", std::nullopt},
                        Case{u"10ms", std::nullopt}, Case{u"99999999999", std::nullopt}}) {
    EXPECT_EQ(ParseMsRange(c.text), c.range) << sm::ToUtf8(c.text);
  }
}

TEST(TimingOptions, ComeFromTheCommandLine) {
  sm::WString error;
  auto o = ParseHostOptions({u"--redraw", u"400-1200", u"--activation", u"300", u"--export-time", u"1000-3000",
                             u"--seed", u"7", u"a.dxf"},
                            &error);
  ASSERT_TRUE(o) << sm::ToUtf8(error);
  EXPECT_EQ(o->timing.redraw, (MsRange{400, 1200}));
  EXPECT_EQ(o->timing.activation, (MsRange{300, 300}));
  EXPECT_EQ(o->timing.exportTime, (MsRange{1000, 3000}));
  EXPECT_EQ(o->timing.seed, 7u);
  for (auto args : std::vector<std::vector<sm::WString>>{
           {u"--redraw", u"9-1"}, {u"--export-time", u"x"}, {u"--seed", u"-1"}, {u"--activation"}}) {
    EXPECT_FALSE(ParseHostOptions(args, &error)) << sm::ToUtf8(args[0]);
  }
  // Without the options the simulator takes no time at all.
  o = ParseHostOptions({}, &error);
  TimingSchedule none(o->timing);
  EXPECT_EQ(none.RedrawMs(3) + none.ActivationMs(3) + none.ExportMs(3, 5000), 0);
}

TEST(TimingSchedule, EachDrawingDrawsItsOwnValueInRangeReproducibly) {
  TimingOptions options;
  options.redraw = {400, 1200};
  options.activation = {100, 200};
  options.exportTime = {1000, 3000};
  options.seed = 42;
  const TimingSchedule a(options), b(options);
  std::set<int> redraws;
  for (std::size_t d = 0; d < 20; ++d) {
    EXPECT_EQ(a.RedrawMs(d), b.RedrawMs(d));
    EXPECT_GE(a.RedrawMs(d), 400);
    EXPECT_LE(a.RedrawMs(d), 1200);
    EXPECT_GE(a.ActivationMs(d), 100);
    EXPECT_LE(a.ActivationMs(d), 200);
    EXPECT_GE(a.ExportMs(d, 1000), 1000);
    EXPECT_LE(a.ExportMs(d, 1000), 3000);
    redraws.insert(a.RedrawMs(d));
  }
  EXPECT_GT(redraws.size(), 10u);  // spread over the range, not one value
  options.seed = 43;
  const TimingSchedule other(options);
  int differ = 0;
  for (std::size_t d = 0; d < 20; ++d) differ += other.RedrawMs(d) != a.RedrawMs(d);
  EXPECT_GT(differ, 10);
}

TEST(TimingSchedule, BigExportsTakeLongerInProportion) {
  TimingOptions options;
  options.exportTime = {1000, 1000};
  const TimingSchedule s(options);
  EXPECT_EQ(s.ExportMs(0, kExportBytesPerRange), 1000);
  EXPECT_EQ(s.ExportMs(0, 3 * kExportBytesPerRange), 3000);
}

}  // namespace
}  // namespace cadsim
