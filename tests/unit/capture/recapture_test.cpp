#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "capture_fixture.h"
#include "core/capture_geometry.h"

namespace sm {
namespace {

using fake::FakeCad;
using fake::FakeSystem;
using fake::Activated;
using fake::BroughtForward;
using fake::CursorAt;
using fake::Deleted;
using fake::Grabbed;
using fake::Sent;
using fake::Slept;
using fake::FakeUi;
using ::testing::ElementsAre;

class RecaptureTest : public fake::CaptureFixture {
 protected:
  void SetUp() override {
    for (int i = 0; i < 5; ++i) {
      cad.AddDrawing(u"S" + FromUtf8(std::to_string(i)) + u".dwg", {}, 0x100 + i);
      bitmaps.push_back(std::make_unique<Bitmap>(240, 168));
    }
    // Sorted order differs from capture order: entry p holds drawing and thumbnail 4 - p.
    for (int p = 0; p < 5; ++p) docs.push_back({4 - p, u"", u"", cad.drawings[4 - p].child, {}});
    ui.colCount = 4;
    ui.rowCount = 2;
    link.FindAcadWnd();
    sys.log.Clear();
  }
};

TEST_F(RecaptureTest, ThirdCellOfTheFirstRowRedrawsItsOwnThumbnailOnly) {
  fields.MoveX = 2 * 240 + 17;  // column 2, row 0 -> entry 2 -> thumbnail 2
  fields.MoveY = 30;
  RunRecapture(ctx);
  EXPECT_EQ(ui.col, 2);
  EXPECT_EQ(ui.row, 0);
  EXPECT_EQ(ui.itemIndex, 2);
  EXPECT_EQ(bitmaps[2]->Pixel(0, 0), 0x102u);
  for (int b : {0, 1, 3, 4}) EXPECT_EQ(bitmaps[b]->Pixel(0, 0), 0u) << b;
  // No wait after the activation, 500 ms before the grab; the zoom back's 300 ms before the
  // drawing that was active is activated again.
  const auto events = sys.log.Filter({"mdiactivate", "sleep", "grab", Sent(kZoomPreviousCommand), "repaint", "cursor", "foreground"});
  EXPECT_THAT(events, ElementsAre(Activated(cad.drawings[2].child),
                                  BroughtForward(cad.frame), Slept(100), Slept(100),
                                  CursorAt(101, 151), Slept(100), Slept(100), Slept(500), Grabbed(780, 516, 240, 168),
                                  Sent(kZoomPreviousCommand), Slept(300), Activated(cad.drawings[0].child), "repaint",
                                  CursorAt(507, 130), BroughtForward(ui.form)));
  // The drawing the user had active before is active again.
  EXPECT_EQ(sys.windows.At(cad.mdiClient).mdiActive, cad.drawings[0].child);
}

TEST_F(RecaptureTest, OfTheActiveDrawingActivatesNothingAfterwards) {
  fields.MoveX = 5;  // column 0, row 1 -> entry 4 -> drawing 0, the active one
  fields.MoveY = 188 + 5;
  RunRecapture(ctx);
  EXPECT_THAT(sys.log.Filter({"mdiactivate"}), ElementsAre(Activated(cad.drawings[0].child)));
  EXPECT_EQ(sys.windows.Foreground(), ui.form);
}

TEST_F(RecaptureTest, EmptyCellSendsNothingButPutsThePointerBack) {
  fields.MoveX = 3 * 240 + 5;  // column 3, row 1 -> entry 7: beyond the list
  fields.MoveY = 188 + 5;
  RunRecapture(ctx);
  EXPECT_TRUE(sys.log.Filter({"copydata", "mdiactivate", "grab"}).empty());
  EXPECT_THAT(sys.log.Filter({"cursor", "foreground"}),
              ElementsAre(CursorAt(735, 293), BroughtForward(ui.form)));
}

TEST_F(RecaptureTest, OpenedOverNoCellEndsQuietly) {
  fields.MoveX = 5000;
  fields.MoveY = 5;
  EXPECT_NO_THROW(RunRecapture(ctx));
  EXPECT_TRUE(sys.log.All().empty());
}

TEST_F(RecaptureTest, ChangedWidthMakesANewThumbnailOfTheNewSize) {
  settings.BmpWidth = 300;
  fields.MoveX = 10;
  fields.MoveY = 10;
  RunRecapture(ctx);
  // GX = X0 + (1600 - 300) div 2, and the whole new width is grabbed.
  EXPECT_THAT(sys.log.Filter({"grab"}), ElementsAre(Grabbed(750, 516, 300, 168)));
  EXPECT_EQ(bitmaps[4]->Width(), 300);
}

TEST_F(RecaptureTest, UnusableScreenSizeTakesTheActivationBackAndEndsInFront) {
  cad.screenSize = u"";
  fields.MoveX = 10;  // entry 0 -> drawing 4
  fields.MoveY = 10;
  RunRecapture(ctx);
  EXPECT_TRUE(sys.log.Filter({"grab", "cursor"}).empty());
  EXPECT_THAT(sys.log.Filter({"mdiactivate"}),
              ElementsAre(Activated(cad.drawings[4].child), Activated(cad.drawings[0].child)));
  EXPECT_EQ(sys.windows.Foreground(), ui.form);
}

TEST_F(RecaptureTest, EmptyThumbnailSlotGetsANewThumbnailAndKeepsItsSheetNumber) {
  // Left without a picture by a stopped pass; its number was read before the stop.
  bitmaps[4].reset();
  docs[0].Comment = u"A-7";
  fields.MoveX = 10;  // column 0, row 0 -> entry 0 -> thumbnail 4
  fields.MoveY = 10;
  RunRecapture(ctx);
  EXPECT_THAT(sys.log.Filter({"grab"}), ElementsAre(Grabbed(780, 516, 240, 168)));
  ASSERT_NE(bitmaps[4], nullptr);
  EXPECT_EQ(bitmaps[4]->Width(), settings.BmpWidth);
  EXPECT_EQ(bitmaps[4]->Height(), settings.BmpHeight);
  EXPECT_EQ(bitmaps[4]->Pixel(0, 0), 0x104u);
  EXPECT_EQ(docs[0].Comment, u"A-7");
  EXPECT_EQ(docs[0].Index, 4);
  EXPECT_EQ(sys.log.Filter({Sent(kZoomPreviousCommand)}).size(), 1u);
  EXPECT_EQ(sys.windows.Foreground(), ui.form);
}

TEST_F(RecaptureTest, IsShownAsAPassOfOneWithItsCaption) {
  docs[2].Name = u"S2.dwg";
  fields.MoveX = 2 * 240 + 17;
  fields.MoveY = 30;
  RunRecapture(ctx);
  EXPECT_THAT(sys.log.Filter({"pass"}),
              ElementsAre(fake::PassStartedWith(1), fake::WorkingOn(0, u"S2.dwg"), fake::kPassEnded));
  EXPECT_FALSE(ui.passRunning);
}

class ActivationTest : public RecaptureTest {};

TEST_F(ActivationTest, DoubleClickActivatesAndChoosesTheForeground) {
  ui.col = 1;
  ui.row = 0;
  ActivateDrawing(ctx);
  EXPECT_EQ(sys.windows.At(cad.mdiClient).mdiActive, docs[1].Hnd);
  EXPECT_EQ(sys.windows.Foreground(), cad.frame);
  EXPECT_EQ(ui.itemIndex, 1);

  settings.ActiveFlag = false;
  ui.col = 0;
  ui.row = 1;
  ActivateDrawing(ctx);
  EXPECT_EQ(sys.windows.At(cad.mdiClient).mdiActive, docs[4].Hnd);
  EXPECT_EQ(sys.windows.Foreground(), ui.grid);
  EXPECT_EQ(ui.itemIndex, 4);
}

TEST_F(ActivationTest, OutsideTheListOrWithoutCadProgramDoesNothing) {
  ui.col = 3;
  ui.row = 1;
  ActivateDrawing(ctx);
  EXPECT_TRUE(sys.log.All().empty());

  FakeSystem bare;
  FakeUi bareUi{bare};
  AcadLink none{bare.windows, bare.clock};
  CaptureContext c{bare.services, none, bareUi, docs, bitmaps, settings, fields};
  bare.log.Clear();
  ActivateDrawing(c);
  EXPECT_TRUE(bare.log.Filter({"mdiactivate", "foreground", "combo"}).empty());
}

}  // namespace
}  // namespace sm
