#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "capture_fixture.h"
#include "core/hung_tracker.h"
#include "core/pacing.h"
#include "support/title_block_dxf.h"

namespace sm {
namespace {

using fake::TitleBlockWithSheet;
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
using ::testing::Contains;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;

class CapturePassTest : public fake::CaptureFixture {
 protected:
  const WString dxfPath = u"C:\\Tools\\Sheetmosaic.dxf";
};

TEST_F(CapturePassTest, CapturesEachDrawingThenSortsTheListAndReactivatesTheFormerDrawing) {
  const Hwnd a = cad.AddDrawing(u"A-110.dwg", TitleBlockWithSheet("10"), 0xAA0000);
  const Hwnd b = cad.AddDrawing(u"A-109.dwg", TitleBlockWithSheet("9"), 0x00BB00);
  cad.AddOtherChild(u"Drawing1.dwg");
  cad.AddOtherChild(u"plan.dxf");
  const Hwnd c = cad.AddDrawing(u"A-100.dwg", std::string(), 0x0000CC);  // no title block written
  cad.Activate(b);

  RunCapturePass(ctx);

  // One drawing's conversation with the CAD program, pauses included.
  const std::string path = "C:\\\\Tools\\\\Sheetmosaic.dxf";
  auto perDrawing = [&](Hwnd child) {
    return std::vector<std::string>{
        Activated(child),
        Slept(pause::kAfterActivationMs),
        Sent(u"'SETVAR LIMMIN\r"), Slept(pause::kInsideQueryMs), Sent(u"\003"),
        Sent(u"'SETVAR LIMMAX\r"), Slept(pause::kInsideQueryMs), Sent(u"\003"),
        Sent(u"\003ZOOM 420.0000,297.0000\r0.0000,0.0000\r"),
        Sent(u"\003ZOOM 0.187X\r"),
        Slept(pause::kAfterZoomMs),
        Grabbed(780, 516, 240, 168),
        Sent(u"\003ZOOM PRE\r"),
        Slept(pause::kAfterZoomBackMs),
        Deleted(u"C:\\Tools\\Sheetmosaic.dxf"),
        BroughtForward(cad.frame),
        Sent(u"\003FILEDIA 0\r"),
        Sent(u"DXFOUT\r" + dxfPath + u"\rV 2004 16\r"),
        Sent(u"'FILEDIA 1\r"),
        Slept(pause::kAfterExportMs)};
  };
  std::vector<std::string> expected = {BroughtForward(cad.frame), "mdigetactive",
                                       Sent(u"'SETVAR SCREENSIZE\r"), Slept(pause::kInsideQueryMs), Sent(u"\003"),
                                       Slept(pause::kInsideQueryMs), CursorAt(101, 151), "mdigetactive"};
  for (Hwnd h : {a, b, c}) {
    auto part = perDrawing(h);
    expected.insert(expected.end(), part.begin(), part.end());
  }
  expected.push_back(Activated(b));
  expected.push_back("combo clear");
  expected.push_back("combo select 1");
  expected.push_back("FormResize");
  expected.push_back("ComboBox1Change");
  expected.push_back(BroughtForward(ui.form));
  EXPECT_THAT(sys.log.Filter({"copydata", "sleep", "mdi", "grab", "cursor", "foreground", "delete", "combo", "Form",
                              "ComboBox1"}),
              ElementsAreArray(expected));

  // Sorted by the right-aligned sheet numbers: empty, 9, 10.
  ASSERT_EQ(docs.size(), 3u);
  EXPECT_EQ(docs[0].Name, u"A-100.dwg");
  EXPECT_EQ(docs[1].Name, u"A-109.dwg");
  EXPECT_EQ(docs[2].Name, u"A-110.dwg");
  ASSERT_EQ(ui.items.size(), 3u);
  EXPECT_EQ(ui.items[0].text, u"  :A-100.dwg");
  EXPECT_EQ(ui.items[1].text, u" 9:A-109.dwg");
  EXPECT_EQ(ui.items[2].text, u"10:A-110.dwg");
  EXPECT_EQ(ui.items[2].value, 2);
  EXPECT_EQ(ui.itemIndex, 1);
  // Each entry still reaches the picture of its own drawing.
  const std::uint32_t colours[] = {0x0000CC, 0x00BB00, 0xAA0000};
  for (std::size_t i = 0; i < docs.size(); ++i) {
    const Bitmap* thumb = ThumbnailOf(docs, bitmaps, i);
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->Width(), 240);
    EXPECT_EQ(thumb->Height(), 168);
    EXPECT_EQ(thumb->Pixel(5, 5), colours[i]) << i;
  }
  EXPECT_EQ(cad.zoomDepth, 3);  // two zooms in, one back, per drawing
  EXPECT_EQ(sys.windows.At(cad.mdiClient).mdiActive, b);
  EXPECT_EQ(sys.windows.Foreground(), ui.form);
}

TEST_F(CapturePassTest, NoCadProgramEndsRightAfterReleasingTheThumbnails) {
  sys.windows.Destroy(cad.frame);
  FakeSystem empty;
  FakeUi otherUi{empty};
  AcadLink otherLink{empty.windows, empty.clock};
  docs = {{0, u"old.dwg", u"", 0, {}}};
  bitmaps.push_back(std::make_unique<Bitmap>(4, 4));
  ui.items = {{u":old.dwg", 0}};
  CaptureContext c{empty.services, otherLink, otherUi, docs, bitmaps, settings, fields};
  RunCapturePass(c);
  EXPECT_TRUE(empty.log.All().empty());
  ASSERT_EQ(bitmaps.size(), 1u);
  EXPECT_EQ(bitmaps[0], nullptr);
  EXPECT_EQ(docs.size(), 1u);
}

TEST_F(CapturePassTest, UnusableScreenSizeStopsAfterRebuildingTheList) {
  cad.AddDrawing(u"A-101.dwg", TitleBlockWithSheet("1"), 1);
  cad.screenSize = u"1600";
  ui.items = {{u"keep", 0}};
  RunCapturePass(ctx);
  EXPECT_EQ(docs.size(), 1u);
  EXPECT_EQ(bitmaps.size(), 1u);
  EXPECT_EQ(bitmaps[0], nullptr);
  EXPECT_TRUE(sys.log.Filter({"cursor", "combo", "FormResize"}).empty());
  // Only the screen-size query went out: no limits query, no zoom.
  EXPECT_THAT(sys.log.Filter({"copydata"}), ElementsAre(Sent(u"'SETVAR SCREENSIZE\r"), Sent(u"\003")));
  EXPECT_EQ(ui.items.size(), 1u);
  EXPECT_NE(sys.windows.Foreground(), ui.form);
}

TEST_F(CapturePassTest, FlatViewOrZeroThumbnailSizeIsUnusableToo) {
  cad.AddDrawing(u"A-101.dwg", TitleBlockWithSheet("1"), 1);
  sys.windows.At(cad.drawings[0].view).rect = ScreenRect{100, 100, 100, 900};
  RunCapturePass(ctx);
  EXPECT_TRUE(sys.log.Filter({"cursor", "grab"}).empty());

  sys.windows.At(cad.drawings[0].view).rect = ScreenRect{0, 0, 1600, 900};
  settings.BmpWidth = 0;
  RunCapturePass(ctx);
  EXPECT_TRUE(sys.log.Filter({"cursor", "grab"}).empty());
}

TEST_F(CapturePassTest, EmptyLimitGivesZoomAllAndNoCommentReadingWhenSwitchedOff) {
  cad.AddDrawing(u"A-101.dwg", TitleBlockWithSheet("1"), 1, u"", u"420.0000,297.0000");
  settings.CmtGetFlag = false;
  RunCapturePass(ctx);
  EXPECT_THAT(sys.log.Filter({"copydata"}), Contains(Sent(u"\003ZOOM ALL\r")).Times(1));
  EXPECT_TRUE(sys.log.Filter({"delete"}).empty());
  ASSERT_EQ(ui.items.size(), 1u);
  EXPECT_EQ(ui.items[0].text, u":A-101.dwg");
}

TEST_F(CapturePassTest, KeepsTheExtraFieldsAndSortsByTheChosenOrder) {
  settings.IndexAttNames = u"ZTITLE, ZREV";
  settings.SortMode = SheetSortMode::Natural;
  cad.AddDrawing(u"A-10.dwg",
                 fake::TitleBlockDxf().Insert("TITLE", {{"ZSHEET", "A-10"}, {"ZTITLE", "PLAN"}, {"ZREV", "B"}}).Text(), 1);
  cad.AddDrawing(u"A-9.dwg", fake::TitleBlockDxf().Insert("TITLE", {{"ZTITLE", "SITE"}, {"ZSHEET", "A-9"}}).Text(), 2);
  cad.AddDrawing(u"none.dwg", std::string(), 3);
  RunCapturePass(ctx);
  ASSERT_EQ(docs.size(), 3u);
  EXPECT_EQ(docs[0].Name, u"A-9.dwg");
  EXPECT_EQ(docs[0].Fields, (std::vector<WString>{u"SITE", u""}));
  EXPECT_EQ(docs[1].Name, u"A-10.dwg");
  EXPECT_EQ(docs[1].Fields, (std::vector<WString>{u"PLAN", u"B"}));
  EXPECT_EQ(docs[2].Name, u"none.dwg");
  EXPECT_EQ(docs[2].Fields, (std::vector<WString>{u"", u""}));
  ASSERT_EQ(ui.items.size(), 3u);
  // No left fill in this order.
  EXPECT_EQ(ui.items[0].text, u"A-9:A-9.dwg");
  EXPECT_EQ(ui.items[2].text, u":none.dwg");
}

TEST_F(CapturePassTest, UnreadableOrMalformedExportCostsOnlyThatDrawingsComment) {
  cad.AddDrawing(u"A-101.dwg", "  0\r\nSECTION\r\n  2\r\nENTITIES\r\nabc\r\nINSERT\r\n", 1);
  cad.AddDrawing(u"A-102.dwg", TitleBlockWithSheet("2"), 2);
  cad.AddDrawing(u"A-103.dwg", TitleBlockWithSheet("3"), 3);
  // The third export stays locked by another program.
  sys.windows.onCopyData = [this, inner = sys.windows.onCopyData](Hwnd target, const WString& text) {
    inner(target, text);
    if (text.rfind(u"DXFOUT", 0) == 0 && cad.Active() == &cad.drawings[2]) {
      sys.files.unreadable[dxfPath] = sys.files.files[dxfPath];
      sys.files.files.erase(dxfPath);
    }
  };
  RunCapturePass(ctx);
  ASSERT_EQ(docs.size(), 3u);
  EXPECT_EQ(docs[0].Comment, u" ");
  EXPECT_EQ(docs[1].Comment, u" ");
  EXPECT_EQ(docs[2].Comment, u"2");
  EXPECT_EQ(docs[2].Name, u"A-102.dwg");
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NE(ThumbnailOf(docs, bitmaps, i), nullptr);
  EXPECT_EQ(sys.windows.Foreground(), ui.form);
}

TEST_F(CapturePassTest, MoreThanAHundredDrawingsAreAllKept) {
  for (int i = 0; i < 150; ++i) cad.AddDrawing(u"S-" + FromUtf8(std::to_string(1000 + i)) + u".dwg", {}, 1);
  settings.CmtGetFlag = false;
  RunCapturePass(ctx);
  EXPECT_EQ(docs.size(), 150u);
  EXPECT_EQ(bitmaps.size(), 150u);
  EXPECT_EQ(ui.items.size(), 150u);
  EXPECT_EQ(docs[149].Name, u"S-1149.dwg");
}

TEST_F(CapturePassTest, ErrorInsideTheTrapIsSwallowedAndTheFormComesBack) {
  cad.AddDrawing(u"A-101.dwg", TitleBlockWithSheet("1"), 1);
  ui.throwOnResize = true;
  EXPECT_NO_THROW(RunCapturePass(ctx));
  EXPECT_TRUE(sys.log.Filter({"ComboBox1Change"}).empty());
  EXPECT_EQ(sys.windows.Foreground(), ui.form);
}

TEST_F(CapturePassTest, MinimisedCadProgramIsRestoredFirst) {
  cad.AddDrawing(u"A-101.dwg", {}, 1);
  sys.windows.At(cad.frame).iconic = true;
  settings.CmtGetFlag = false;
  RunCapturePass(ctx);
  auto events = sys.log.Filter({"restore", "foreground", "mdigetactive"});
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events[0], "restore " + std::to_string(cad.frame));
  EXPECT_FALSE(sys.windows.At(cad.frame).iconic);
  EXPECT_EQ(events[1], BroughtForward(cad.frame));
}

TEST_F(CapturePassTest, HungMinimisedCadProgramIsNotWaitedForUnbounded) {
  cad.AddDrawing(u"A-101.dwg", TitleBlockWithSheet("1"), 1);
  cad.AddDrawing(u"A-102.dwg", TitleBlockWithSheet("2"), 2);
  sys.windows.At(cad.frame).iconic = true;
  for (Hwnd h : {cad.frame, cad.mdiClient, cad.cmdLine, cad.history}) sys.windows.At(h).hung = true;
  RunCapturePass(ctx);
  // Past the restore: raised, then stopped at the unanswered screen size.
  EXPECT_EQ(sys.windows.Foreground(), cad.frame);
  // The restore gives up after the bound of any message, like everything after it: one
  // full wait, then only probes, beside the pass's own pauses.
  EXPECT_THAT(sys.log.Filter({"timeout"}), Not(IsEmpty()));
  EXPECT_THAT(sys.log.Filter({Slept(HungTracker::kFullWaitMs)}), SizeIs(1));
  const std::uint64_t ownPauses = 2 * 3500;
  EXPECT_LT(sys.clock.NowMs(), ownPauses + 2 * HungTracker::kFullWaitMs);
  EXPECT_TRUE(sys.windows.At(cad.frame).iconic);
}

TEST_F(CapturePassTest, PreviousDrawingOutsideTheListSelectsNothing) {
  cad.AddDrawing(u"A-101.dwg", {}, 1);
  const Hwnd unnamed = cad.AddDrawing(u"Drawing1.dwg", {}, 2);
  cad.Activate(unnamed);
  settings.CmtGetFlag = false;
  RunCapturePass(ctx);
  EXPECT_EQ(docs.size(), 1u);
  EXPECT_EQ(ui.itemIndex, -1);
  EXPECT_EQ(sys.windows.At(cad.mdiClient).mdiActive, unnamed);
}

TEST_F(CapturePassTest, HungCadProgramEndsThePassWithinItsBounds) {
  cad.AddDrawing(u"A-101.dwg", TitleBlockWithSheet("1"), 1);
  cad.AddDrawing(u"A-102.dwg", TitleBlockWithSheet("2"), 2);
  link.FindAcadWnd();
  // Hangs right after the first activation.
  sys.windows.onMdiActivate = [this](Hwnd, Hwnd child) {
    cad.Activate(child);
    sys.windows.At(cad.frame).hung = true;
    sys.windows.At(cad.mdiClient).hung = true;
    sys.windows.At(cad.cmdLine).hung = true;
    sys.windows.At(cad.history).hung = true;
  };
  const auto start = sys.clock.NowMs();
  RunCapturePass(ctx);
  EXPECT_EQ(sys.windows.Foreground(), ui.form);
  // One message waits in full; every later one only probes the program known to hang, so
  // beside its own pauses the pass costs less than two full waits, however many messages
  // it sends.
  EXPECT_THAT(sys.log.Filter({"timeout"}), Not(IsEmpty()));
  EXPECT_THAT(sys.log.Filter({Slept(HungTracker::kFullWaitMs)}), SizeIs(1));
  const std::uint64_t ownPauses = 2 * 3500;
  EXPECT_LT(sys.clock.NowMs() - start, ownPauses + 2 * HungTracker::kFullWaitMs);
}

}  // namespace
}  // namespace sm
