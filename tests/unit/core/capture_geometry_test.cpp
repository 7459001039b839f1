#include "core/capture_geometry.h"

#include <gtest/gtest.h>

namespace sm {
namespace {

struct GeometryCase {
  const char16_t* answer;
  std::int32_t bmpW, bmpH;
  std::int32_t W, H, dGX, dGY;  // grab origin relative to the view origin
  const char16_t* factorText;
};

class GeometryTable : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(GeometryTable, FactorAndGrabOrigin) {
  const auto& c = GetParam();
  // A view whose outer width equals the viewport keeps its origin: X0 == left.
  const ViewRect view{0, 0, 1000, 1000};
  auto g = ComputeCaptureGeometry(view, c.answer, c.bmpW, c.bmpH);
  ASSERT_TRUE(g.has_value());
  EXPECT_EQ(g->W, c.W);
  EXPECT_EQ(g->H, c.H);
  EXPECT_EQ(g->GX - g->X0, c.dGX);
  EXPECT_EQ(g->GY - g->Y0, c.dGY);
  EXPECT_EQ(FormatZoomFactor(g->F), c.factorText);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GeometryTable,
    ::testing::Values(GeometryCase{u"1600.0000,900.0000", 240, 168, 1600, 900, 680, 366, u"0.187"},
                      GeometryCase{u"480,336", 240, 168, 480, 336, 120, 84, u"0.500"},
                      GeometryCase{u"3840,2880", 240, 168, 3840, 2880, 1800, 1356, u"0.063"},
                      GeometryCase{u"200,100", 240, 168, 200, 100, -20, -34, u"1.680"},
                      GeometryCase{u"1601,901", 240, 168, 1601, 901, 680, 366, u"0.186"},
                      GeometryCase{u"1600.9,900.9", 240, 168, 1600, 900, 680, 366, u"0.187"},
                      GeometryCase{u" 1600 , 900 ", 240, 168, 1600, 900, 680, 366, u"0.187"},
                      GeometryCase{u"199,100", 240, 168, 199, 100, -20, -34, u"1.680"}));

TEST(CaptureGeometry, UnusableAnswersAndSizes) {
  const ViewRect view{0, 0, 1600, 900};
  for (const char16_t* answer : {u"1600", u"abc,def", u"", u"1600,", u",900", u"0,900", u"1600,0.5",
                                 u"1600;900", u"1600,900x", u"1,600.0,900"}) {
    EXPECT_FALSE(ComputeCaptureGeometry(view, answer, 240, 168).has_value()) << ToUtf8(answer);
  }
  // Regional "," as decimal separator is never followed: the CAD program writes ".".
  EXPECT_FALSE(ComputeCaptureGeometry(view, u"1600,0000;900,0000", 240, 168).has_value());
  // Nothing divides by zero: a flat view rectangle or a thumbnail size of zero or below.
  EXPECT_FALSE(ComputeCaptureGeometry(ViewRect{5, 5, 5, 900}, u"1600,900", 240, 168).has_value());
  EXPECT_FALSE(ComputeCaptureGeometry(ViewRect{5, 5, 1600, 5}, u"1600,900", 240, 168).has_value());
  EXPECT_FALSE(ComputeCaptureGeometry(view, u"1600,900", 0, 168).has_value());
  EXPECT_FALSE(ComputeCaptureGeometry(view, u"1600,900", 240, -1).has_value());
}

TEST(CaptureGeometry, ViewOriginMapsTheWindowRectangleIntoViewportPixels) {
  auto g = ComputeCaptureGeometry(ViewRect{100, 50, 1100, 1050}, u"1500,1000", 240, 168);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->X0, 150);  // 100 * 1500 / 1000
  EXPECT_EQ(g->Y0, 50);
  auto h = ComputeCaptureGeometry(ViewRect{-1, 0, 2, 10}, u"2,10", 240, 168);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->X0, 0);  // -2 / 3 truncates toward zero
  auto n = ComputeCaptureGeometry(ViewRect{-41, 0, 1, 10}, u"2,10", 240, 168);
  ASSERT_TRUE(n);
  EXPECT_EQ(n->X0, -1);  // -82 / 42
}

TEST(FormatZoomFactor, RoundsHalfAwayFromZeroOnTheDecimalValue) {
  EXPECT_EQ(FormatZoomFactor(0.0625), u"0.063");
  EXPECT_EQ(FormatZoomFactor(0.0005), u"0.001");
  EXPECT_EQ(FormatZoomFactor(0.0004999), u"0.000");
  EXPECT_EQ(FormatZoomFactor(1.0005), u"1.001");
  EXPECT_EQ(FormatZoomFactor(9.9996), u"10.000");
  EXPECT_EQ(FormatZoomFactor(12.5), u"12.500");
  EXPECT_EQ(FormatZoomFactor(-0.0625), u"-0.063");
  EXPECT_EQ(FormatZoomFactor(1234567.25), u"1234567.250");
  EXPECT_EQ(FormatZoomFactor(1e-9), u"0.000");
}

TEST(ZoomCommands, WindowZoomNeedsBothLimits) {
  EXPECT_EQ(WindowZoomCommand(u"0.0000,0.0000", u"420.0000,297.0000"),
            u"\003ZOOM 420.0000,297.0000\r0.0000,0.0000\r");
  EXPECT_EQ(WindowZoomCommand(u"", u"420.0000,297.0000"), u"\003ZOOM ALL\r");
  EXPECT_EQ(WindowZoomCommand(u"0,0", u""), u"\003ZOOM ALL\r");
  EXPECT_EQ(FactorZoomCommand(168.0 / 900.0), u"\003ZOOM 0.187X\r");
}

TEST(ParseDecimal, WholeNumbersOnly) {
  EXPECT_EQ(ParseDecimal(u"1600.0000"), 1600.0);
  EXPECT_EQ(ParseDecimal(u" -2.5 "), -2.5);
  EXPECT_EQ(ParseDecimal(u"1e3"), 1000.0);
  EXPECT_EQ(ParseDecimal(u".5"), 0.5);
  EXPECT_FALSE(ParseDecimal(u"."));
  EXPECT_FALSE(ParseDecimal(u"1.2.3"));
  EXPECT_FALSE(ParseDecimal(u"12px"));
  EXPECT_FALSE(ParseDecimal(u"1e"));
}

}  // namespace
}  // namespace sm
