#include <gtest/gtest.h>

#include <cmath>

#include "core/view.h"

namespace cadsim {
namespace {

ViewState Screen(int w, int h) {
  ViewState v;
  v.widthPx = w;
  v.heightPx = h;
  return v;
}

TEST(Zoom, WindowFitsTheRectangleCentredWithTheAspectKept) {
  // A3 limits in a 1600 x 900 view: the height decides, the width gets margins.
  ViewState v = ZoomWindow(Screen(1600, 900), {420, 297}, {0, 0});
  EXPECT_NEAR(v.unitsPerPixel, 297.0 / 900, 1e-12);
  Point lo = v.ToPixel({0, 0}), hi = v.ToPixel({420, 297});
  EXPECT_NEAR(lo.y, 900, 1e-9);
  EXPECT_NEAR(hi.y, 0, 1e-9);
  EXPECT_NEAR(lo.x + hi.x, 1600, 1e-9);  // centred across
  // A wide rectangle: the width decides.
  ViewState w = ZoomWindow(Screen(1600, 900), {0, 0}, {1600, 100});
  EXPECT_NEAR(w.unitsPerPixel, 1.0, 1e-12);
  EXPECT_NEAR(w.ToPixel({0, 50}).y, 450, 1e-9);
}

TEST(Zoom, CaptureSequencePutsTheLimitsInsideTheThumbnailAreaAtTheCentre) {
  // What the capture pass sends for SCREENSIZE 1600,900 and a 240 x 168 thumbnail.
  ViewState v = ZoomWindow(Screen(1600, 900), {420, 297}, {0, 0});
  v = ZoomScale(v, 0.187);
  Point lo = v.ToPixel({0, 0}), hi = v.ToPixel({420, 297});
  // The factor is rounded to three decimals (0.18666 to 0.187), so the sheet may overhang
  // the grab by a fraction of a pixel.
  const double gx = (1600 - 240) / 2, gy = (900 - 168) / 2;
  EXPECT_GE(lo.x, gx - 0.5);
  EXPECT_LE(hi.x, gx + 240 + 0.5);
  EXPECT_GE(hi.y, gy - 0.5);
  EXPECT_LE(lo.y, gy + 168 + 0.5);
  EXPECT_NEAR(lo.y - hi.y, 900 * 0.187, 1e-6);
  EXPECT_NEAR((lo.x + hi.x) / 2, 800, 1e-9);
}

TEST(Zoom, ScaleKeepsTheCentreAndRefusesNonsense) {
  ViewState v = ZoomWindow(Screen(800, 600), {0, 0}, {80, 60});
  ViewState twice = ZoomScale(v, 2);
  EXPECT_EQ(twice.center, v.center);
  EXPECT_NEAR(twice.unitsPerPixel, v.unitsPerPixel / 2, 1e-15);
  for (double bad : {0.0, -1.0, std::nan(""), double(INFINITY)}) {
    EXPECT_EQ(ZoomScale(v, bad).unitsPerPixel, v.unitsPerPixel) << bad;
  }
}

TEST(Zoom, DegenerateWindowOnlyCentres) {
  ViewState v = ZoomWindow(Screen(800, 600), {0, 0}, {80, 60});
  ViewState p = ZoomWindow(v, {5, 5}, {5, 5});
  EXPECT_EQ(p.center, (Point{5, 5}));
  EXPECT_EQ(p.unitsPerPixel, v.unitsPerPixel);
}

TEST(Zoom, ResizeKeepsScaleAndCentre) {
  ViewState v = ZoomWindow(Screen(800, 600), {0, 0}, {80, 60});
  ViewState r = Resize(v, 400, 0);
  EXPECT_EQ(r.unitsPerPixel, v.unitsPerPixel);
  EXPECT_EQ(r.center, v.center);
  EXPECT_EQ(r.heightPx, 1);
  Point back = r.ToDrawing(r.ToPixel({12.5, 7}));
  EXPECT_NEAR(back.x, 12.5, 1e-12);
  EXPECT_NEAR(back.y, 7, 1e-12);
}

TEST(Zoom, AllCoversLimitsAndExtents) {
  Box ext;
  ext.Add(Point{-10, 5});
  ext.Add(Point{50, 400});
  auto all = AllRectangle(Point{0, 0}, Point{420, 297}, ext);
  ASSERT_TRUE(all);
  EXPECT_EQ(all->min, (Point{-10, 0}));
  EXPECT_EQ(all->max, (Point{420, 400}));
  EXPECT_FALSE(AllRectangle(std::nullopt, Point{1, 1}, Box{}));
}

}  // namespace
}  // namespace cadsim
