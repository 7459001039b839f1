// The capture pass shows its progress and can be stopped between any two of its steps and
// inside any of its pauses. Whatever ends it (a stop, an exception, a hung CAD program), one
// clean-up leaves the CAD program as a whole pass would: what it was sent is waited for in
// full, and each clean-up command goes out once, only to a CAD program that answers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "capture_fixture.h"
#include "support/title_block_dxf.h"
#include "core/capture_geometry.h"

namespace sm {
namespace {

using fake::TitleBlockWithSheet;
using fake::Activated;
using fake::Grabbed;
using fake::kPassCleaningUp;
using fake::kPassEnded;
using fake::PassStartedWith;
using fake::Sent;
using fake::ShownWhenGrabbed;
using fake::Slept;
using fake::TimedOut;
using fake::WorkingOn;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

std::size_t Count(const std::vector<std::string>& events, const std::string& what) {
  return static_cast<std::size_t>(std::count(events.begin(), events.end(), what));
}

const std::string kWindowZoom = Sent(WindowZoomCommand(u"0.0000,0.0000", u"420.0000,297.0000"));

struct CadTiming {
  std::uint32_t answerMs, redrawMs, activationMs, exportMs;
};
// The zoom back's redraw and the export outlast the fixed pauses after them, and the CAD
// program takes no message while it redraws or exports.
constexpr CadTiming kBlockingCad{0, 400, 300, 800};

// Three drawings; the third is the active one before the pass.
class CaptureStopTest : public fake::CaptureFixture {
 protected:
  void SetUp() override {
    a = cad.AddDrawing(u"A-101.dwg", TitleBlockWithSheet("3"), 0xA1);
    b = cad.AddDrawing(u"A-102.dwg", TitleBlockWithSheet("1"), 0xA2);
    c = cad.AddDrawing(u"A-103.dwg", TitleBlockWithSheet("2"), 0xA3);
    cad.Activate(c);
  }

  void UseCad(const CadTiming& t) {
    cad.answerMs = t.answerMs;
    cad.redrawMs = t.redrawMs;
    cad.activationMs = t.activationMs;
    cad.exportMs = t.exportMs;
    cad.busyBlocks = true;
  }

  // The place in the log of the n-th event (1-based) that starts with `prefix`.
  std::optional<std::size_t> IndexOf(const std::string& prefix, int occurrence) const {
    const auto& all = sys.log.All();
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (all[i].what.rfind(prefix, 0) == 0 && --occurrence == 0) return i;
    }
    return std::nullopt;
  }
  std::optional<std::uint64_t> TimeOf(const std::string& prefix, int occurrence) const {
    const auto i = IndexOf(prefix, occurrence);
    return i ? std::optional<std::uint64_t>(sys.log.All()[*i].t) : std::nullopt;
  }

  // Asks for the stop `delayMs` after the n-th event starting with `prefix`, and notes
  // where in the log the pass first saw it.
  void StopAfter(const std::string& prefix, int occurrence, std::uint32_t delayMs = 0) {
    stopPrefix = prefix;
    stopOccurrence = occurrence;
    stopDelayMs = delayMs;
    ui.stopWhen = [this, prefix, occurrence, delayMs] {
      const auto t = TimeOf(prefix, occurrence);
      const bool asked = t && sys.clock.NowMs() >= *t + delayMs;
      if (asked && !seenAt) {
        seenAt = sys.log.All().size();
        seenAtMs = sys.clock.NowMs();
      }
      // A wait that looks at nothing but the stop would poll forever: the trap ends it.
      if (asked && ++pollsAfterStop > kRunawayPolls) throw std::runtime_error("the pass kept waiting after the stop");
      return asked;
    };
  }

  // The events after the stop was asked (after its event and its delay) with these prefixes.
  std::vector<std::string> SinceStop(std::initializer_list<const char*> prefixes) const {
    return Since(IndexOf(stopPrefix, stopOccurrence), stopDelayMs, prefixes);
  }
  std::vector<std::string> Since(std::optional<std::size_t> from, std::uint64_t delayMs,
                                 std::initializer_list<const char*> prefixes) const {
    std::vector<std::string> out;
    const auto& all = sys.log.All();
    if (!from) return out;
    for (std::size_t i = *from + 1; i < all.size(); ++i) {
      if (all[i].t < all[*from].t + delayMs) continue;
      for (const char* p : prefixes) {
        if (all[i].what.rfind(p, 0) == 0) {
          out.push_back(all[i].what);
          break;
        }
      }
    }
    return out;
  }

  // What every end of a pass leaves: the previous drawing active again, activated once;
  // every zoom taken back and FILEDIA at 1; the clean-up's commands sent only to a CAD
  // program that takes messages; the list shown and the window back.
  void ExpectCleanEnd() {
    EXPECT_EQ(Count(sys.log.Whats(), Activated(c)), 1u);
    EXPECT_EQ(sys.windows.At(cad.mdiClient).mdiActive, c);
    const auto sent = sys.log.Filter({"copydata"});
    EXPECT_EQ(Count(sent, Sent(kZoomPreviousCommand)), Count(sent, kWindowZoom));
    EXPECT_EQ(cad.filedia, 1);
    EXPECT_EQ(Count(sys.log.Whats(), kPassCleaningUp), 1u);
    EXPECT_THAT(SendsThatMetABusyCad(IndexOf(kPassCleaningUp, 1)), ::testing::IsEmpty());
    EXPECT_FALSE(cad.Busy());
    EXPECT_FALSE(ui.passRunning);
    EXPECT_EQ(sys.windows.Foreground(), ui.form);
    ASSERT_EQ(ui.items.size(), 3u);
    EXPECT_THAT(sys.log.Filter({"FormResize", "ComboBox1Change"}), ElementsAre("FormResize", "ComboBox1Change"));
  }

  // Commands and activations after `from` that the CAD program's thread was not free to take
  // (the fake logs the wait right behind the message).
  std::vector<std::string> SendsThatMetABusyCad(std::optional<std::size_t> from) const {
    std::vector<std::string> out;
    const auto& all = sys.log.All();
    for (std::size_t i = from.value_or(all.size()); i + 1 < all.size(); ++i) {
      const bool send = all[i].what.rfind("copydata", 0) == 0 || all[i].what.rfind("mdiactivate", 0) == 0;
      if (send && all[i + 1].what.rfind("blocked", 0) == 0) out.push_back(all[i].what);
    }
    return out;
  }

  static WString Trimmed(const WString& comment) {
    const auto first = comment.find_first_not_of(u' ');
    return first == WString::npos ? WString() : comment.substr(first);
  }

  const TDwgDoc& Doc(WStringView name) const {
    for (const TDwgDoc& d : docs) {
      if (d.Name == name) return d;
    }
    throw std::runtime_error("no such drawing");
  }
  const Bitmap* Thumbnail(WStringView name) {
    const TDwgDoc& d = Doc(name);
    return ThumbnailAt(bitmaps, d.Index);
  }

  static constexpr int kRunawayPolls = 100000;
  Hwnd a = 0, b = 0, c = 0;
  int pollsAfterStop = 0;
  std::string stopPrefix;
  int stopOccurrence = 0;
  std::uint32_t stopDelayMs = 0;
  std::optional<std::size_t> seenAt;
  std::uint64_t seenAtMs = 0;
};

TEST_F(CaptureStopTest, ProgressFollowsTheDrawingsAndEachThumbnailIsShownWhenGrabbed) {
  RunCapturePass(ctx);
  const std::string grab = Grabbed(780, 516, 240, 168);
  EXPECT_THAT(sys.log.Filter({"pass", "mdiactivate", "grab"}),
              ElementsAre(PassStartedWith(3), WorkingOn(0, u"A-101.dwg"), Activated(a), grab, ShownWhenGrabbed(0),
                          WorkingOn(1, u"A-102.dwg"), Activated(b), grab, ShownWhenGrabbed(1),
                          WorkingOn(2, u"A-103.dwg"), Activated(c), grab, ShownWhenGrabbed(2), Activated(c),
                          kPassEnded));
  EXPECT_FALSE(ui.passRunning);
  // Asked between the steps, and between the slices of every pause.
  EXPECT_GE(ui.stopPolls, 3 * (600 + 500 + 300 + 500) / static_cast<int>(kPauseSliceMs));
  // A complete pass asks no WM_NULL before its end: its messages are those of every pass.
  EXPECT_TRUE(sys.log.Filter({"sendnull"}).empty());
}

TEST_F(CaptureStopTest, PassThatNeverStartsShowsNoProgress) {
  cad.screenSize = u"";
  RunCapturePass(ctx);
  EXPECT_TRUE(sys.log.Filter({"pass"}).empty());
  EXPECT_EQ(ui.stopPolls, 0);
}

TEST_F(CaptureStopTest, QueriesAfterAStoppedPassTakeTheirWholePauses) {
  ui.stopWhen = [] { return true; };
  RunCapturePass(ctx);
  sys.log.Clear();
  link.GetSysVar(u"LIMMIN");
  EXPECT_THAT(sys.log.Filter({"sleep"}), ElementsAre(Slept(100)));
}

TEST_F(CaptureStopTest, ReCaptureOfOneDrawingIsShownAsAPassOfOneAndStopsLikeIt) {
  RunCapturePass(ctx);
  UseCad(kBlockingCad);
  sys.log.Clear();
  ui.stopPolls = 0;
  fields.MoveX = 17;  // the first cell: A-102 after the sort
  fields.MoveY = 30;
  StopAfter(Sent(u"\003ZOOM 0.187X\r"), 1);
  const Bitmap before = *Thumbnail(u"A-102.dwg");
  const Hwnd activeBefore = cad.Active()->child;
  ASSERT_NE(activeBefore, b);
  RunRecapture(ctx);
  // Shown as a pass of one; the zoom's redraw is waited for in full, nothing is grabbed, and
  // the zoom is taken back once the CAD program answers; then the drawing that was active
  // before is active again, once the CAD program answers after the zoom back.
  EXPECT_THAT(sys.log.Filter({"pass", "grab", "sendnull", Sent(kZoomPreviousCommand), "mdiactivate", "sleep 500"}),
              ElementsAre(Activated(b), PassStartedWith(1), WorkingOn(0, u"A-102.dwg"), Slept(500), kPassCleaningUp,
                          "sendnull", Sent(kZoomPreviousCommand), "sendnull", Activated(activeBefore), kPassEnded));
  EXPECT_GT(ui.stopPolls, 0);
  EXPECT_THAT(SendsThatMetABusyCad(IndexOf(kPassCleaningUp, 1)), ::testing::IsEmpty());
  EXPECT_EQ(*Thumbnail(u"A-102.dwg") == before, true);
  EXPECT_EQ(sys.windows.At(cad.mdiClient).mdiActive, activeBefore);
  EXPECT_EQ(sys.windows.Foreground(), ui.form);
}

TEST_F(CaptureStopTest, ErrorInsideThePassStillEndsItWithTheCleanUp) {
  // The CAD program's window breaks down while the second drawing is queried.
  sys.windows.onCopyData = [this, inner = sys.windows.onCopyData](Hwnd target, const WString& text) {
    if (cad.Active() == &cad.drawings[1] && text == u"'SETVAR LIMMIN\r") throw std::runtime_error("gone");
    inner(target, text);
  };
  RunCapturePass(ctx);
  EXPECT_THAT(sys.log.Filter({"pass"}), ElementsAre(PassStartedWith(3), WorkingOn(0, u"A-101.dwg"), ShownWhenGrabbed(0),
                                                    WorkingOn(1, u"A-102.dwg"), kPassCleaningUp, kPassEnded));
  ExpectCleanEnd();
  // Sorted and shown: the first drawing with its number and picture, the others without.
  EXPECT_EQ(docs[2].Name, u"A-101.dwg");
  EXPECT_EQ(ui.items[2].text, u"3:A-101.dwg");
  EXPECT_EQ(ui.itemIndex, 1);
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

TEST_F(CaptureStopTest, WaitsForASlowCadProgramInFrontOfTheCleanUpAreNotCutByTheStop) {
  // A heavy drawing's zoom takes over a second to redraw; the stop comes in the middle.
  UseCad({40, 1200, 900, 2500});
  settings.SyncFlag = true;
  StopAfter(Sent(u"\003ZOOM 0.187X\r"), 2, 300);
  RunCapturePass(ctx);
  ASSERT_TRUE(seenAt) << "the pass never asked for the stop";
  // The redraw is waited for to its end, then the zoom is taken back and, once that is
  // redrawn, the previous drawing activated: nothing goes to a CAD program still at work.
  EXPECT_THAT(SinceStop({"copydata", "mdiactivate", "grab"}), ElementsAre(Sent(kZoomPreviousCommand), Activated(c)));
  const std::uint64_t zoomBack = *TimeOf(Sent(kZoomPreviousCommand), 2);
  EXPECT_GE(zoomBack, *TimeOf(Sent(u"\003ZOOM 0.187X\r"), 2) + 1200);
  EXPECT_GE(*TimeOf(Activated(c), 1), zoomBack + 1200);
  ExpectCleanEnd();
  EXPECT_EQ(Thumbnail(u"A-102.dwg"), nullptr);  // stopped before its grab
  EXPECT_NE(Thumbnail(u"A-101.dwg"), nullptr);
}

// A stop asked at one step boundary (or inside one wait) of the second drawing.
struct StopCase {
  const char* name;
  std::string after;       // the stop is asked after the n-th event that starts so
  int occurrence;
  std::uint32_t delayMs;   // and this long after it
  std::vector<std::string> sentAfterStop;  // to the CAD program before the previous drawing is activated again
  bool secondKeepsThumbnail;
  bool secondGetsNumber;
};

struct StopAtStep {
  StopCase stop;
  bool synced;
};

void PrintTo(const StopAtStep& k, std::ostream* os) { *os << k.stop.name << (k.synced ? " synced" : " fixed"); }

class CaptureStopAtStepTest : public CaptureStopTest, public ::testing::WithParamInterface<StopAtStep> {};

TEST_P(CaptureStopAtStepTest, CleansUpOnceTheCadProgramIsDoneAndKeepsWhatWasCaptured) {
  const StopCase& k = GetParam().stop;
  UseCad(kBlockingCad);
  settings.SyncFlag = GetParam().synced;
  StopAfter(k.after, k.occurrence, k.delayMs);
  RunCapturePass(ctx);
  ASSERT_TRUE(seenAt) << "the pass never asked for the stop";

  // What went to the CAD program after the stop: this drawing's own leftovers, then
  // the previously active drawing again, and no other drawing.
  std::vector<std::string> expected = k.sentAfterStop;
  expected.push_back(Activated(c));
  EXPECT_THAT(SinceStop({"copydata", "mdiactivate", "grab"}), ElementsAreArray(expected));
  ExpectCleanEnd();

  // The first drawing keeps its picture and its number, the third has neither, the second
  // its picture where it was grabbed, and its number where the export had begun.
  EXPECT_EQ(Doc(u"A-101.dwg").Comment, u"3");
  EXPECT_EQ(Trimmed(Doc(u"A-102.dwg").Comment), k.secondGetsNumber ? u"1" : u"");
  // The view history of every drawing zoomed: one step in, as after a complete pass.
  EXPECT_EQ(cad.zoomDepth, static_cast<int>(Count(sys.log.Whats(), kWindowZoom)));
  const Bitmap* first = Thumbnail(u"A-101.dwg");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Pixel(0, 0), 0xA1u);
  const Bitmap* second = Thumbnail(u"A-102.dwg");
  EXPECT_EQ(second != nullptr, k.secondKeepsThumbnail);
  if (second) {
    EXPECT_EQ(second->Pixel(0, 0), 0xA2u);
  }
  EXPECT_EQ(Thumbnail(u"A-103.dwg"), nullptr);
  EXPECT_EQ(ui.items[static_cast<std::size_t>(ui.itemIndex)].text, u" :A-103.dwg");  // the previously active drawing
}

const std::string kZoomBack = Sent(kZoomPreviousCommand);
const std::string kFactorZoom = Sent(u"\003ZOOM 0.187X\r");

const StopCase kStopCases[] = {
    {"AfterActivation", "mdiactivate ", 2, 0, {}, false, false},
    {"InsideTheActivationWait", "mdiactivate ", 2, 100, {}, false, false},
    // A query that has gone out is still cancelled, so no prompt is left open.
    {"InsideTheLimminQuery", Sent(u"'SETVAR LIMMIN\r"), 2, 0, {Sent(u"\003")}, false, false},
    {"AfterTheQueries", Sent(u"'SETVAR LIMMAX\r"), 2, 0, {Sent(u"\003")}, false, false},
    // The zoom's redraw is waited for in full; its zoom back is the clean-up's.
    {"AfterTheZooms", kFactorZoom, 2, 0, {kZoomBack}, false, false},
    {"InsideTheZoomWait", kFactorZoom, 2, 400, {kZoomBack}, false, false},
    {"AfterTheGrab", ShownWhenGrabbed(1), 1, 0, {kZoomBack}, true, false},
    // The zoom back's redraw is waited for in full before the previous drawing comes back.
    {"AfterTheZoomBack", kZoomBack, 2, 0, {}, true, false},
    {"InsideTheZoomBackWait", kZoomBack, 2, 200, {}, true, false},
    // The export's three commands go out together and the export is waited for: its
    // number is read.
    {"AfterFiledia0", Sent(u"\003FILEDIA 0\r"), 2, 0,
     {Sent(u"DXFOUT\rC:\\Tools\\Sheetmosaic.dxf\rV 2004 16\r"), Sent(u"'FILEDIA 1\r")}, true, true},
    {"InsideTheExportWait", Sent(u"'FILEDIA 1\r"), 2, 200, {}, true, true},
};

std::vector<StopAtStep> BothModes() {
  std::vector<StopAtStep> out;
  for (const bool synced : {false, true}) {
    for (const StopCase& k : kStopCases) out.push_back({k, synced});
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(Steps, CaptureStopAtStepTest, ::testing::ValuesIn(BothModes()),
                         [](const ::testing::TestParamInfo<StopAtStep>& info) {
                           return std::string(info.param.stop.name) + (info.param.synced ? "Synced" : "Fixed");
                         });

// An exception right after the CAD program took one command of the second drawing.
struct FailureCase {
  const char* name;
  std::u16string failsAfter;  // the command (by its start) after which the exception comes
  std::vector<std::string> sentAfterFailure;
};

struct FailureInMode {
  FailureCase failure;
  bool synced;
};

void PrintTo(const FailureInMode& k, std::ostream* os) {
  *os << k.failure.name << (k.synced ? " synced" : " fixed");
}

class CaptureFailureTest : public CaptureStopTest, public ::testing::WithParamInterface<FailureInMode> {};

TEST_P(CaptureFailureTest, CleansUpOnceAfterAnException) {
  const FailureCase& k = GetParam().failure;
  UseCad(kBlockingCad);
  settings.SyncFlag = GetParam().synced;
  bool thrown = false;
  sys.windows.onCopyData = [this, &thrown, &k, inner = sys.windows.onCopyData](Hwnd target, const WString& text) {
    inner(target, text);
    if (!thrown && cad.Active() == &cad.drawings[1] && text.rfind(k.failsAfter, 0) == 0) {
      thrown = true;
      throw std::runtime_error("the window went wrong");
    }
  };
  RunCapturePass(ctx);
  ASSERT_TRUE(thrown);
  std::vector<std::string> expected = k.sentAfterFailure;
  expected.push_back(Activated(c));
  EXPECT_THAT(Since(IndexOf(kPassCleaningUp, 1), 0, {"copydata", "mdiactivate", "grab"}), ElementsAreArray(expected));
  ExpectCleanEnd();
  EXPECT_EQ(Thumbnail(u"A-103.dwg"), nullptr);
}

const FailureCase kFailureCases[] = {
    {"AfterTheQuery", u"'SETVAR LIMMIN\r", {}},
    {"AfterTheWindowZoom", u"\003ZOOM 420", {kZoomBack}},
    {"AfterTheZoomBack", u"\003ZOOM PRE", {}},
    {"AfterTheExport", u"DXFOUT", {Sent(u"'FILEDIA 1\r")}},
};

std::vector<FailureInMode> FailuresInBothModes() {
  std::vector<FailureInMode> out;
  for (const bool synced : {false, true}) {
    for (const FailureCase& k : kFailureCases) out.push_back({k, synced});
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(Commands, CaptureFailureTest, ::testing::ValuesIn(FailuresInBothModes()),
                         [](const ::testing::TestParamInfo<FailureInMode>& info) {
                           return std::string(info.param.failure.name) + (info.param.synced ? "Synced" : "Fixed");
                         });

// A CAD program that hangs (or goes away) under a stopped pass: the clean-up sends it
// nothing and ends at once.
struct LostCadCase {
  const char* name;
  bool gone;  // else hung
  bool synced;
};

void PrintTo(const LostCadCase& k, std::ostream* os) { *os << k.name; }

class CaptureLostCadTest : public CaptureStopTest, public ::testing::WithParamInterface<LostCadCase> {};

TEST_P(CaptureLostCadTest, CleanUpEndsAtOnceAndTheWindowIsBack) {
  const LostCadCase& k = GetParam();
  UseCad(kBlockingCad);
  settings.SyncFlag = k.synced;
  // It stops answering (or closes) right after the second drawing's zooms, as the user stops.
  sys.windows.onCopyData = [this, &k, inner = sys.windows.onCopyData](Hwnd target, const WString& text) {
    inner(target, text);
    if (cad.Active() != &cad.drawings[1] || text != u"\003ZOOM 0.187X\r") return;
    if (k.gone) {
      sys.windows.Destroy(cad.frame);
      sys.windows.Destroy(cad.textWnd);
    } else {
      for (Hwnd h : {cad.frame, cad.mdiClient, cad.cmdLine, cad.history}) sys.windows.At(h).hung = true;
    }
  };
  StopAfter(kFactorZoom, 2);
  RunCapturePass(ctx);
  const auto cleaning = IndexOf(kPassCleaningUp, 1);
  ASSERT_TRUE(cleaning);
  EXPECT_THAT(Since(cleaning, 0, {"copydata", "mdiactivate", "sendnull", "timeout", "sleep"}), ::testing::IsEmpty());
  EXPECT_EQ(*TimeOf(kPassEnded, 1), sys.log.All()[*cleaning].t);
  EXPECT_FALSE(ui.passRunning);
  EXPECT_EQ(sys.windows.Foreground(), ui.form);
  ASSERT_EQ(ui.items.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Cad, CaptureLostCadTest,
                         ::testing::Values(LostCadCase{"HungFixed", false, false}, LostCadCase{"HungSynced", false, true},
                                           LostCadCase{"GoneFixed", true, false}, LostCadCase{"GoneSynced", true, true}),
                         [](const ::testing::TestParamInfo<LostCadCase>& info) { return std::string(info.param.name); });

// A CAD program still busy at the bound of the wait in front of a clean-up command gets
// the command all the same, bounded as every send: one that recovers soon still takes it.
TEST_F(CaptureStopTest, CadProgramBusyPastTheBoundStillGetsTheCleanUpCommand) {
  const std::uint32_t redrawMs = bound::kAfterZoomBackMs + 1000;
  UseCad({0, redrawMs, 0, 800});
  StopAfter(kZoomBack, 2);
  RunCapturePass(ctx);
  // The activation waited for a WM_NULL up to the bound, then went out and was taken once
  // the zoom back's redraw was over.
  const auto cleaning = IndexOf(kPassCleaningUp, 1);
  ASSERT_TRUE(cleaning);
  EXPECT_THAT(SendsThatMetABusyCad(cleaning), ElementsAre(Activated(c)));
  EXPECT_GE(*TimeOf(Activated(c), 1), *TimeOf(kZoomBack, 2) + bound::kAfterZoomBackMs);
  EXPECT_EQ(sys.windows.At(cad.mdiClient).mdiActive, c);
  EXPECT_EQ(Count(sys.log.Whats(), Activated(c)), 1u);
  EXPECT_FALSE(ui.passRunning);
  EXPECT_EQ(sys.windows.Foreground(), ui.form);
}

// The capture before a stopped one: every drawing captured with its sheet number and title.
class StoppedRecaptureTest : public CaptureStopTest {
 protected:
  void SetUp() override {
    CaptureStopTest::SetUp();
    settings.IndexAttNames = u"ZTITLE";
    const char* sheets[] = {"3", "1", "2"};
    const char* titles[] = {"Site", "Plan", "Roof"};
    for (std::size_t i = 0; i < 3; ++i) {
      cad.drawings[i].dxf = fake::TitleBlockDxf().Insert("TITLE", {{"ZSHEET", sheets[i]}, {"ZTITLE", titles[i]}}).Text();
    }
    RunCapturePass(ctx);
    // Since then every drawing was redrawn and renumbered.
    for (std::size_t i = 0; i < 3; ++i) {
      cad.drawings[i].colour += 0x10;
      cad.drawings[i].dxf = fake::TitleBlockDxf().Insert("TITLE", {{"ZSHEET", "9"}, {"ZTITLE", "New"}}).Text();
    }
    sys.log.Clear();
  }

  std::vector<WString> ItemTexts() const {
    std::vector<WString> out;
    for (const auto& item : ui.items) out.push_back(item.text);
    return out;
  }
};

TEST_F(StoppedRecaptureTest, StopAfterTheFirstDrawingKeepsTheOthersFromTheCaptureBefore) {
  // A drawing opened since, and one saved under another name, are new to the list.
  cad.AddDrawing(u"A-104.dwg", TitleBlockWithSheet("4"), 0xA4);
  sys.windows.At(c).title = u"A-103-R.dwg";
  StopAfter(WorkingOn(1, u"A-102.dwg"), 1);
  RunCapturePass(ctx);
  ASSERT_TRUE(seenAt) << "the pass never asked for the stop";
  // The first drawing as captured now; the second (activated, not grabbed) as before.
  ASSERT_NE(Thumbnail(u"A-101.dwg"), nullptr);
  EXPECT_EQ(Thumbnail(u"A-101.dwg")->Pixel(0, 0), 0xB1u);
  EXPECT_EQ(Trimmed(Doc(u"A-101.dwg").Comment), u"9");
  ASSERT_NE(Thumbnail(u"A-102.dwg"), nullptr);
  EXPECT_EQ(Thumbnail(u"A-102.dwg")->Pixel(0, 0), 0xA2u);
  EXPECT_EQ(Trimmed(Doc(u"A-102.dwg").Comment), u"1");
  EXPECT_THAT(Doc(u"A-102.dwg").Fields, ElementsAre(u"Plan"));
  EXPECT_EQ(Thumbnail(u"A-103-R.dwg"), nullptr);
  EXPECT_EQ(Thumbnail(u"A-104.dwg"), nullptr);
  EXPECT_THAT(ui.keptEarlier, ElementsAre(b));
  // Told before the list is shown, which is sorted with the kept number as with a read one.
  EXPECT_THAT(sys.log.Filter({"pass kept earlier", "FormResize"}), ElementsAre("pass kept earlier 1", "FormResize"));
  EXPECT_THAT(ItemTexts(), ElementsAre(u" :A-103-R.dwg", u" :A-104.dwg", u"1:A-102.dwg", u"9:A-101.dwg"));
}

TEST_F(StoppedRecaptureTest, StopBeforeTheFirstDrawingKeepsEveryDrawing) {
  ui.stopWhen = [] { return true; };
  RunCapturePass(ctx);
  EXPECT_THAT(ui.keptEarlier, ::testing::UnorderedElementsAre(a, b, c));
  ASSERT_NE(Thumbnail(u"A-103.dwg"), nullptr);
  EXPECT_EQ(Thumbnail(u"A-103.dwg")->Pixel(0, 0), 0xA3u);
  EXPECT_THAT(ItemTexts(), ElementsAre(u"1:A-102.dwg", u"2:A-103.dwg", u"3:A-101.dwg"));
}

TEST_F(StoppedRecaptureTest, GrabThatFailsKeepsThatDrawingsThumbnailFromTheCaptureBefore) {
  // The screen cannot be read while the second drawing is shown: the pass ends in its trap.
  sys.screen.pixelAt = [this, inner = sys.screen.pixelAt](std::int32_t x, std::int32_t y) {
    if (cad.Active() == &cad.drawings[1]) throw std::runtime_error("no screen");
    return inner(x, y);
  };
  RunCapturePass(ctx);
  EXPECT_THAT(sys.log.Filter({kPassCleaningUp}), ElementsAre(kPassCleaningUp));
  ASSERT_NE(Thumbnail(u"A-101.dwg"), nullptr);
  EXPECT_EQ(Thumbnail(u"A-101.dwg")->Pixel(0, 0), 0xB1u);
  ASSERT_NE(Thumbnail(u"A-102.dwg"), nullptr);
  EXPECT_EQ(Thumbnail(u"A-102.dwg")->Pixel(0, 0), 0xA2u);
  EXPECT_EQ(Trimmed(Doc(u"A-102.dwg").Comment), u"1");
  EXPECT_THAT(ui.keptEarlier, ::testing::UnorderedElementsAre(b, c));
}

TEST_F(StoppedRecaptureTest, CompletePassKeepsNothingFromTheCaptureBefore) {
  RunCapturePass(ctx);
  EXPECT_THAT(ui.keptEarlier, ::testing::IsEmpty());
  EXPECT_THAT(sys.log.Filter({"pass kept earlier"}), ::testing::IsEmpty());
  for (const auto* name : {u"A-101.dwg", u"A-102.dwg", u"A-103.dwg"}) {
    EXPECT_EQ(Trimmed(Doc(name).Comment), u"9") << ToUtf8(name);
  }
}

}  // namespace
}  // namespace sm
