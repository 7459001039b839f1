// The capture pass shows its progress and can be stopped between any two of its steps and
// inside any of its pauses; a stopped pass leaves the CAD program as a whole pass would.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "capture_fixture.h"
#include "core/capture_geometry.h"

namespace sm {
namespace {

using fake::Activated;
using fake::Grabbed;
using fake::kPassEnded;
using fake::PassStartedWith;
using fake::Sent;
using fake::ShownWhenGrabbed;
using fake::Slept;
using fake::WorkingOn;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

std::string TitleBlockDxf(const std::string& sheet) {
  return "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nINSERT\r\n  8\r\n0\r\n 66\r\n     1\r\n  2\r\nTITLE\r\n"
         "  0\r\nATTRIB\r\n  1\r\n" + sheet + "\r\n  2\r\nZSHEET\r\n  0\r\nSEQEND\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
}

std::size_t Count(const std::vector<std::string>& events, const std::string& what) {
  return static_cast<std::size_t>(std::count(events.begin(), events.end(), what));
}

// Three drawings; the third is the active one before the pass.
class CaptureStopTest : public fake::CaptureFixture {
 protected:
  void SetUp() override {
    a = cad.AddDrawing(u"A-101.dwg", TitleBlockDxf("3"), 0xA1);
    b = cad.AddDrawing(u"A-102.dwg", TitleBlockDxf("1"), 0xA2);
    c = cad.AddDrawing(u"A-103.dwg", TitleBlockDxf("2"), 0xA3);
    cad.Activate(c);
  }

  // The time of the n-th event (1-based) that starts with `prefix`.
  std::optional<std::uint64_t> TimeOf(const std::string& prefix, int occurrence) const {
    for (const auto& e : sys.log.All()) {
      if (e.what.rfind(prefix, 0) == 0 && --occurrence == 0) return e.t;
    }
    return std::nullopt;
  }

  // Asks for the stop `delayMs` after the n-th event starting with `prefix`, and notes
  // where in the log and when the pass first saw it.
  void StopAfter(const std::string& prefix, int occurrence, std::uint32_t delayMs = 0) {
    ui.stopWhen = [this, prefix, occurrence, delayMs] {
      const auto t = TimeOf(prefix, occurrence);
      const bool asked = t && sys.clock.NowMs() >= *t + delayMs;
      if (asked && !seenAt) {
        seenAt = sys.log.All().size();
        seenAtMs = sys.clock.NowMs();
      }
      // A wait that does not end at the stop would poll forever: the pass's trap ends it.
      if (asked && ++pollsAfterStop > kRunawayPolls) throw std::runtime_error("the pass kept waiting after the stop");
      return asked;
    };
  }

  std::vector<std::string> SinceStop(std::initializer_list<const char*> prefixes) const {
    std::vector<std::string> out;
    const auto& all = sys.log.All();
    for (std::size_t i = seenAt.value_or(all.size()); i < all.size(); ++i) {
      for (const char* p : prefixes) {
        if (all[i].what.rfind(p, 0) == 0) {
          out.push_back(all[i].what);
          break;
        }
      }
    }
    return out;
  }

  static constexpr int kRunawayPolls = 1000;
  Hwnd a = 0, b = 0, c = 0;
  int pollsAfterStop = 0;
  std::optional<std::size_t> seenAt;
  std::uint64_t seenAtMs = 0;
};

TEST_F(CaptureStopTest, ProgressFollowsTheDrawingsAndEachThumbnailIsShownWhenGrabbed) {
  RunCapturePass(ctx);
  const std::string grab = Grabbed(780, 516, 240, 168);
  EXPECT_THAT(sys.log.Filter({"pass", "mdiactivate", "grab"}),
              ElementsAre(PassStartedWith(3), WorkingOn(0, u"A-101.dwg"), Activated(a), grab, ShownWhenGrabbed(0),
                          WorkingOn(1, u"A-102.dwg"), Activated(b), grab, ShownWhenGrabbed(1),
                          WorkingOn(2, u"A-103.dwg"), Activated(c), grab, ShownWhenGrabbed(2), kPassEnded,
                          Activated(c)));
  EXPECT_FALSE(ui.passRunning);
  // Asked in every pause at least, and no pause was cut.
  EXPECT_GE(ui.stopPolls, 3 * 4);
  EXPECT_TRUE(sys.log.Filter({"sleep"}).size() > 0);
  for (const auto& s : sys.log.Filter({"sleep"})) EXPECT_EQ(s.find("cut"), std::string::npos) << s;
}

TEST_F(CaptureStopTest, PassThatNeverStartsShowsNoProgress) {
  cad.screenSize = u"";
  RunCapturePass(ctx);
  EXPECT_TRUE(sys.log.Filter({"pass"}).empty());
  EXPECT_EQ(ui.stopPolls, 0);
}

TEST_F(CaptureStopTest, PausesAfterThePassAreNotCutAnyMore) {
  ui.stopWhen = [] { return true; };
  RunCapturePass(ctx);
  sys.log.Clear();
  sys.clock.Sleep(600);
  EXPECT_THAT(sys.log.Whats(), ElementsAre(Slept(600)));
}

TEST_F(CaptureStopTest, ReCaptureOfOneDrawingIsNeitherShownAsAPassNorStopped) {
  RunCapturePass(ctx);
  sys.log.Clear();
  ui.stopWhen = [] { return true; };
  ui.stopPolls = 0;
  fields.MoveX = 17;  // the first cell
  fields.MoveY = 30;
  RunRecapture(ctx);
  EXPECT_THAT(sys.log.Filter({"sleep 500", "grab", "pass"}), ElementsAre(Slept(500), Grabbed(780, 516, 240, 168)));
  EXPECT_EQ(ui.stopPolls, 0);
}

TEST_F(CaptureStopTest, ErrorInsideThePassStillEndsIt) {
  // The CAD program's window breaks down while the second drawing is queried.
  sys.windows.onCopyData = [this, inner = sys.windows.onCopyData](Hwnd target, const WString& text) {
    if (cad.Active() == &cad.drawings[1] && text == u"'SETVAR LIMMIN\r") throw std::runtime_error("gone");
    inner(target, text);
  };
  RunCapturePass(ctx);
  EXPECT_THAT(sys.log.Filter({"pass"}), ElementsAre(PassStartedWith(3), WorkingOn(0, u"A-101.dwg"), ShownWhenGrabbed(0),
                                                    WorkingOn(1, u"A-102.dwg"), kPassEnded));
  EXPECT_FALSE(ui.passRunning);
  EXPECT_EQ(sys.windows.Foreground(), ui.form);
}

TEST_F(CaptureStopTest, StopBeforeTheFirstDrawingActivatesNothingButThePreviousOne) {
  ui.stopWhen = [] { return true; };
  RunCapturePass(ctx);
  EXPECT_THAT(sys.log.Filter({"mdiactivate", "grab", Sent(kZoomPreviousCommand)}), ElementsAre(Activated(c)));
  ASSERT_EQ(docs.size(), 3u);
  for (std::size_t p = 0; p < 3; ++p) EXPECT_EQ(ThumbnailOf(docs, bitmaps, p), nullptr) << p;
  EXPECT_EQ(ui.items.size(), 3u);
  EXPECT_EQ(sys.windows.Foreground(), ui.form);
}

TEST_F(CaptureStopTest, WaitsForASlowCadProgramEndAtTheStopToo) {
  // A heavy drawing's zoom takes over a second to redraw; the stop comes in the middle.
  cad.answerMs = 40;
  cad.redrawMs = 1200;
  cad.activationMs = 900;
  cad.exportMs = 2500;
  settings.SyncFlag = true;
  StopAfter(Sent(u"\003ZOOM 0.187X\r"), 2, 300);
  RunCapturePass(ctx);
  ASSERT_TRUE(seenAt) << "the pass never asked for the stop";
  EXPECT_LT(pollsAfterStop, 20);
  EXPECT_LE(*TimeOf(kPassEnded, 1) - seenAtMs, Clock::kStopPollMs);
  // The second drawing's zooms are taken back, and only the previous drawing is activated.
  EXPECT_THAT(SinceStop({"copydata", "mdiactivate", "grab"}), ElementsAre(Sent(kZoomPreviousCommand), Activated(c)));
  const auto sent = sys.log.Filter({"copydata"});
  EXPECT_EQ(Count(sent, Sent(kZoomPreviousCommand)), 2u);
  EXPECT_EQ(Count(sent, Sent(u"'FILEDIA 1\r")), Count(sent, Sent(u"\003FILEDIA 0\r")));
  EXPECT_EQ(ThumbnailOf(docs, bitmaps, 0), nullptr);  // A-102, stopped before its grab
}

// A stop asked at one step boundary (or inside one pause) of the second drawing.
struct StopCase {
  const char* name;
  std::string after;       // the stop is asked after the n-th event that starts so
  int occurrence;
  std::uint32_t delayMs;   // and this long after it
  std::vector<std::string> sentAfterStop;  // to the CAD program before the previous drawing is activated again
  bool secondKeepsThumbnail;
};

void PrintTo(const StopCase& k, std::ostream* os) { *os << k.name; }

class CaptureStopAtStepTest : public CaptureStopTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(CaptureStopAtStepTest, LeavesTheCadProgramAsAPassWouldAndKeepsWhatWasCaptured) {
  const StopCase& k = GetParam();
  StopAfter(k.after, k.occurrence, k.delayMs);
  RunCapturePass(ctx);
  ASSERT_TRUE(seenAt) << "the pass never asked for the stop";

  // What went to the CAD program after the stop: this drawing's own leftovers, then
  // the previously active drawing again, and no other drawing.
  std::vector<std::string> expected = k.sentAfterStop;
  expected.push_back(Activated(c));
  EXPECT_THAT(SinceStop({"copydata", "mdiactivate", "grab"}), ElementsAreArray(expected));
  EXPECT_EQ(Count(sys.log.Whats(), Activated(c)), 1u);
  EXPECT_EQ(sys.windows.At(cad.mdiClient).mdiActive, c);

  // Restored: every zoom pair taken back once, FILEDIA back at 1 whenever it went to 0.
  const auto sent = sys.log.Filter({"copydata"});
  EXPECT_EQ(Count(sent, Sent(kZoomPreviousCommand)), Count(sent, Sent(u"\003ZOOM 0.187X\r")));
  EXPECT_EQ(Count(sent, Sent(u"'FILEDIA 1\r")), Count(sent, Sent(u"\003FILEDIA 0\r")));

  // The pass ended within one poll of the stop: no pause ran on after it.
  EXPECT_LE(*TimeOf(kPassEnded, 1) - seenAtMs, Clock::kStopPollMs);
  EXPECT_FALSE(ui.passRunning);
  EXPECT_EQ(sys.windows.Foreground(), ui.form);

  // Sorted as after a whole pass: the first drawing keeps its picture and its number,
  // the third has neither, the second its picture where it was grabbed, never a number.
  ASSERT_EQ(docs.size(), 3u);
  EXPECT_EQ(docs[0].Name, u"A-102.dwg");
  EXPECT_EQ(docs[1].Name, u"A-103.dwg");
  EXPECT_EQ(docs[2].Name, u"A-101.dwg");
  EXPECT_EQ(docs[2].Comment, u"3");
  EXPECT_EQ(docs[0].Comment, u" ");
  const Bitmap* first = ThumbnailOf(docs, bitmaps, 2);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Pixel(0, 0), 0xA1u);
  const Bitmap* second = ThumbnailOf(docs, bitmaps, 0);
  EXPECT_EQ(second != nullptr, k.secondKeepsThumbnail);
  if (second) EXPECT_EQ(second->Pixel(0, 0), 0xA2u);
  EXPECT_EQ(ThumbnailOf(docs, bitmaps, 1), nullptr);
  ASSERT_EQ(ui.items.size(), 3u);
  EXPECT_EQ(ui.items[0].text, u" :A-102.dwg");
  EXPECT_EQ(ui.itemIndex, 1);  // the previously active drawing
}

const std::string kZoomBack = Sent(kZoomPreviousCommand);

INSTANTIATE_TEST_SUITE_P(
    Steps, CaptureStopAtStepTest,
    ::testing::Values(
        StopCase{"AfterActivation", "mdiactivate ", 2, 0, {}, false},
        StopCase{"InsideTheActivationPause", "mdiactivate ", 2, 300, {}, false},
        // A query that has gone out is still cancelled, so no prompt is left open.
        StopCase{"InsideTheLimminQuery", Sent(u"'SETVAR LIMMIN\r"), 2, 0, {Sent(u"\003")}, false},
        StopCase{"AfterTheQueries", Sent(u"'SETVAR LIMMAX\r"), 2, 0, {Sent(u"\003")}, false},
        StopCase{"AfterTheZooms", Sent(u"\003ZOOM 0.187X\r"), 2, 0, {kZoomBack}, false},
        StopCase{"InsideTheZoomPause", Sent(u"\003ZOOM 0.187X\r"), 2, 400, {kZoomBack}, false},
        // The zoom back follows the grab at once; the stop is seen in its pause.
        StopCase{"AfterTheGrab", ShownWhenGrabbed(1), 1, 0, {}, true},
        StopCase{"AfterTheZoomBack", kZoomBack, 2, 0, {}, true},
        StopCase{"InsideTheZoomBackPause", kZoomBack, 2, 200, {}, true},
        // The export's three commands go out together: FILEDIA never stays at 0.
        StopCase{"AfterFiledia0", Sent(u"\003FILEDIA 0\r"), 2, 0, {}, true},
        // The export may be unfinished: its number is not read.
        StopCase{"InsideTheExportPause", Sent(u"'FILEDIA 1\r"), 2, 200, {}, true}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sm
