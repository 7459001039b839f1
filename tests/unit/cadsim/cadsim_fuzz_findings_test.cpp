// Inputs the command-line fuzz target found, kept so that they stay fixed.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include "core/command_line.h"
#include "core/text.h"
#include "core/view.h"
#include "support/cadsim_command_host.h"

namespace cadsim {
namespace {

bool Drawable(const ViewState& v) {
  return std::isnormal(v.unitsPerPixel) && v.unitsPerPixel > 0 && std::isfinite(v.Left()) &&
         std::isfinite(v.Right()) && std::isfinite(v.Bottom()) && std::isfinite(v.Top());
}

struct ZoomCase {
  const char* name;
  const char16_t* first;   // typed first: a zoom that the view can still take
  const char16_t* second;  // typed next: a zoom past the largest or smallest doubles
};

void PrintTo(const ZoomCase& c, std::ostream* os) { *os << c.name; }

class ZoomPastTheDoubles : public testing::TestWithParam<ZoomCase> {};

// The painter divides by the scale and maps from the view's edges: a zoom that would make
// either infinite or zero would turn every drawn point into NaN, so it is refused.
TEST_P(ZoomPastTheDoubles, LeavesTheViewAsItWas) {
  FakeCommandHost host;
  CommandLine line(host);
  line.Type(GetParam().first);
  ASSERT_TRUE(Drawable(host.doc.view));
  const ViewState before = host.doc.view;
  line.Type(GetParam().second);
  EXPECT_TRUE(Drawable(host.doc.view));
  EXPECT_EQ(host.doc.view.unitsPerPixel, before.unitsPerPixel);
  EXPECT_EQ(host.doc.view.center, before.center);
  EXPECT_EQ(sm::ToUtf8(line.PromptLine()), "コマンド: ");
}

INSTANTIATE_TEST_SUITE_P(
    Found, ZoomPastTheDoubles,
    testing::Values(ZoomCase{"FactorTwiceTiny", u"Z 1e-300X ", u"Z 1e-300X "},
                    ZoomCase{"FactorTwiceHuge", u"Z 1e300X ", u"Z 1e300X "},
                    ZoomCase{"SpanBeyondTheLargestDouble", u"Z A ", u"Z W -1.7e308,0 1.7e308,1 "},
                    ZoomCase{"EdgeBeyondTheLargestDouble", u"Z A ", u"Z W 1.7e308,0 1.7e308,1e308 "}),
    [](const testing::TestParamInfo<ZoomCase>& info) { return std::string(info.param.name); });

TEST(ZoomNearTheDoubles, CornersWhoseSumOverflowsStillZoom) {
  // The corners are halved before they are added: the centre of a window far out but
  // drawable is a number, not infinity.
  const ViewState v = ZoomWindow(ViewState{{0, 0}, 1, 1600, 900}, {1e308, 1e308}, {1.5e308, 1.4e308});
  EXPECT_TRUE(Drawable(v));
  EXPECT_DOUBLE_EQ(v.center.x, 1.25e308);
  EXPECT_DOUBLE_EQ(v.center.y, 1.2e308);
  EXPECT_DOUBLE_EQ(v.unitsPerPixel, 0.4e308 / 900);
}

}  // namespace
}  // namespace cadsim
