#include "capture/own_windows_out_of_grab.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "capture_fixture.h"

namespace sm {
namespace {

using ::testing::ElementsAreArray;

// The grab area of the fake CAD program: a 240 x 168 thumbnail in the middle of its view.
constexpr ScreenRect kGrabArea{780, 516, 1020, 684};
// The main window where a user on one monitor may well leave it: over the middle of the view.
constexpr ScreenRect kOverTheView{700, 400, 1100, 800};

bool SameRect(const ScreenRect& a, const ScreenRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Pixels of a thumbnail that are not the drawing's colour.
int WrongPixels(const Bitmap& thumb, std::uint32_t colour) {
  int wrong = 0;
  for (int y = 0; y < thumb.Height(); ++y) {
    for (int x = 0; x < thumb.Width(); ++x) wrong += thumb.Pixel(x, y) != colour;
  }
  return wrong;
}

// The program's own window changes, the pause after them and the grabs, in order.
std::vector<std::string> AroundGrabs(const fake::EventLog& log) {
  const std::string settle = "sleep " + std::to_string(OwnWindowsOutOfGrab::kSettleMs);
  std::vector<std::string> out;
  for (const auto& e : log.Whats()) {
    for (const char* prefix : {"move ", "place ", "exclude ", "include ", "grab "}) {
      if (e.rfind(prefix, 0) == 0 || e == settle) {
        out.push_back(e);
        break;
      }
    }
  }
  return out;
}

enum class Run { Pass, Recapture };
struct GrabCase {
  Run run;
  bool copyExclusion;  // whether Windows can leave the window out of screen copies
};
void PrintTo(const GrabCase& c, std::ostream* os) {
  *os << (c.run == Run::Pass ? "pass" : "re-capture") << (c.copyExclusion ? ", excluded from copy" : ", stepped aside");
}

class OwnWindowsInTheGrabTest : public fake::CaptureFixture, public ::testing::WithParamInterface<GrabCase> {
 protected:
  void SetUp() override {
    for (int i = 0; i < 3; ++i) cad.AddDrawing(u"S" + FromUtf8(std::to_string(i)) + u".dwg", {}, 0x101 * (i + 1));
    settings.CmtGetFlag = false;
    sys.windows.offersCopyExclusion = GetParam().copyExclusion;
  }

  void Capture() {
    if (GetParam().run == Run::Pass) {
      RunCapturePass(ctx);
      return;
    }
    // The re-capture after a pass, of the second cell of the first row.
    RunCapturePass(ctx);
    sys.log.Clear();
    fields.MoveX = 240 + 5;
    fields.MoveY = 5;
    for (auto& thumb : bitmaps) thumb = std::make_unique<Bitmap>(240, 168);
    RunRecapture(ctx);
  }

  // What reaches the CAD program, the pauses and the pointer: none of it may change
  // because of where the main window stands.
  std::vector<std::string> CadConversation() const {
    return sys.log.Filter({"copydata", "mdi", "foreground", "cursor", "timeout", "grab", "sleep 600", "sleep 500",
                           "sleep 300", "sleep 100"});
  }
};

TEST_P(OwnWindowsInTheGrabTest, ThumbnailsShowTheDrawingAndTheWindowEndsWhereItStood) {
  sys.windows.At(ui.form).rect = kOverTheView;
  Capture();

  const auto grabs = sys.log.Filter({"grab"});
  ASSERT_FALSE(grabs.empty());
  // The re-capture redraws the thumbnail of the second cell's drawing only.
  std::vector<TDwgDoc> grabbed(docs.begin(), docs.end());
  if (GetParam().run == Run::Recapture) grabbed = {docs[1]};
  for (const auto& doc : grabbed) {
    const Bitmap* thumb = ThumbnailAt(bitmaps, doc.Index);
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(WrongPixels(*thumb, cad.Find(doc.Hnd)->colour), 0) << ToUtf8(doc.Name);
  }
  EXPECT_TRUE(SameRect(sys.windows.At(ui.form).rect, kOverTheView));
  EXPECT_FALSE(sys.windows.At(ui.form).excludedFromCopy);

  // Out of the way for each grab only, and back before anything else happens.
  std::vector<std::string> expected;
  const std::string form = std::to_string(ui.form);
  for (std::size_t i = 0; i < grabs.size(); ++i) {
    if (GetParam().copyExclusion) {
      expected.insert(expected.end(), {"exclude " + form, "sleep 50", grabs[i], "include " + form});
    } else {
      // The shortest step off the area is upwards: 800 - 516 = 284 pixels.
      expected.insert(expected.end(),
                      {"move " + form + " 700,116", "sleep 50", grabs[i], "place " + form + " 700,400 400x400"});
    }
  }
  EXPECT_THAT(AroundGrabs(sys.log), ElementsAreArray(expected));
  // Nothing but the grab lies between stepping aside and coming back.
  const auto all = sys.log.Whats();
  for (std::size_t i = 0; i + 3 < all.size(); ++i) {
    if (all[i] == expected[0]) { EXPECT_EQ(all[i + 3], expected[3]) << "event " << i; }
  }
}

TEST_P(OwnWindowsInTheGrabTest, TheCadProgramSeesTheSameWhereverTheWindowStands) {
  sys.windows.At(ui.form).rect = kOverTheView;
  Capture();
  const auto over = CadConversation();
  sys.log.Clear();
  sys.windows.At(ui.form).rect = ScreenRect{1700, 0, 1900, 300};  // beside the view
  Capture();
  EXPECT_THAT(CadConversation(), ElementsAreArray(over));
  EXPECT_THAT(AroundGrabs(sys.log), ElementsAreArray(sys.log.Filter({"grab"})));
}

INSTANTIATE_TEST_SUITE_P(Runs, OwnWindowsInTheGrabTest,
                         ::testing::Values(GrabCase{Run::Pass, false}, GrabCase{Run::Pass, true},
                                           GrabCase{Run::Recapture, false}, GrabCase{Run::Recapture, true}),
                         [](const auto& info) {
                           return std::string(info.param.run == Run::Pass ? "Pass" : "Recapture") +
                                  (info.param.copyExclusion ? "ExcludedFromCopy" : "SteppedAside");
                         });

class OwnWindowsOutOfGrabTest : public fake::CaptureFixture {};

TEST_F(OwnWindowsOutOfGrabTest, OnlyTheProgramsOwnWindowsOverTheAreaAreTouched) {
  auto& win = sys.windows;
  win.At(ui.form).rect = ScreenRect{0, 0, 400, 300};  // away from the area
  const Hwnd tip = win.Add(0, u"", u"tooltips_class32", win.ownPid);
  win.At(tip).rect = ScreenRect{1000, 600, 1100, 640};  // over its lower right corner
  const Hwnd minimised = win.Add(0, u"", u"TForm3", win.ownPid);
  win.At(minimised).rect = kGrabArea;
  win.At(minimised).iconic = true;
  win.At(cad.frame).rect = ScreenRect{0, 0, 1920, 1080};  // another program's window
  {
    OwnWindowsOutOfGrab guard(win, sys.clock, kGrabArea);
    EXPECT_TRUE(SameRect(win.At(tip).rect, ScreenRect{1020, 600, 1120, 640}));
  }
  EXPECT_THAT(sys.log.Filter({"move", "place", "sleep"}),
              ElementsAreArray(std::vector<std::string>{"move " + std::to_string(tip) + " 1020,600", "sleep 50",
                                                        "place " + std::to_string(tip) + " 1000,600 100x40"}));
  EXPECT_TRUE(SameRect(win.At(cad.frame).rect, ScreenRect{0, 0, 1920, 1080}));
  EXPECT_TRUE(SameRect(win.At(minimised).rect, kGrabArea));
}

// Several monitors, some at 144 DPI: a window steps aside on its own monitor where it can,
// and whatever Windows did to its size on another monitor, it ends where it stood, at its size.
struct MonitorCase {
  const char* label;
  std::vector<fake::FakeWindows::Monitor> monitors;
  ScreenRect window, area;
  ScreenRect aside;  // where and how large it is during the grab
  int places;        // placings on the way back
};

class OwnWindowsOnMonitorsTest : public fake::CaptureFixture, public ::testing::WithParamInterface<MonitorCase> {};

TEST_P(OwnWindowsOnMonitorsTest, StepsAsideOnItsMonitorAndComesBackAtItsSize) {
  const auto& c = GetParam();
  auto& win = sys.windows;
  win.monitors = c.monitors;
  win.At(ui.form).rect = c.window;
  {
    OwnWindowsOutOfGrab guard(win, sys.clock, c.area);
    const ScreenRect& aside = win.At(ui.form).rect;
    EXPECT_TRUE(SameRect(aside, c.aside)) << aside.left << "," << aside.top << " " << aside.right - aside.left << "x"
                                          << aside.bottom - aside.top;
  }
  const ScreenRect& back = win.At(ui.form).rect;
  EXPECT_TRUE(SameRect(back, c.window)) << back.left << "," << back.top << " " << back.right - back.left << "x"
                                        << back.bottom - back.top;
  EXPECT_EQ(static_cast<int>(sys.log.Filter({"place"}).size()), c.places);
}

const fake::FakeWindows::Monitor kLeft96{{0, 0, 1920, 1080}, 96};
const fake::FakeWindows::Monitor kRight144{{1920, 0, 4800, 1620}, 144};

INSTANTIATE_TEST_SUITE_P(
    Table, OwnWindowsOnMonitorsTest,
    ::testing::Values(
        // Right (300) would cross onto the 144 DPI monitor; up (350) keeps it on its own.
        MonitorCase{"StaysOffTheMonitorOfAnotherDpi", {kLeft96, kRight144}, {1600, 350, 1900, 750},
                    {1500, 400, 1900, 700}, {1600, 0, 1900, 400}, 1},
        // On the 144 DPI monitor, left (495) would hand most of it to the 96 DPI one: right (510).
        MonitorCase{"StaysOnTheHighDpiMonitor", {kLeft96, kRight144}, {1930, 100, 2430, 700},
                    {1935, 150, 2440, 650}, {2440, 100, 2940, 700}, 1},
        // Filling a monitor between two of 144 DPI: it must go onto one, and Windows scales
        // it by 1.5 there; scaled back on return it would be 800 wide, so it is placed twice.
        MonitorCase{"CrossesAndIsGivenItsSizeBack",
                    {{{0, 0, 1000, 600}, 96}, {{0, -600, 1000, 0}, 144}, {{0, 600, 1000, 1200}, 144}},
                    {0, 0, 801, 600}, {0, 0, 1000, 600}, {0, -600, 1201, 300}, 2}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace sm
