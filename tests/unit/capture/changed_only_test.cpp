#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "capture/changed_only.h"
#include "capture/drawing_listing.h"
#include "capture_fixture.h"
#include "core/pacing.h"
#include "core/sheet_list.h"
#include "support/title_block_dxf.h"

namespace sm {
namespace {

using fake::Slept;
using fake::TitleBlockWithSheet;
using ::testing::Contains;
using ::testing::Not;

const WString kFolder = u"C:\\図面 (2024)\\";
const WString kCachePath = u"C:\\Tools\\Sheetmosaic.cache";

class ChangedOnlyTest : public fake::CaptureFixture {
 protected:
  void SetUp() override {
    a = cad.AddDrawing(u"A-102.dwg", TitleBlock("A-102", "PLAN", "B"), 0xAA0000);
    b = cad.AddDrawing(u"A-101.dwg", TitleBlock("A-101", "SITE", ""), 0x00BB00);
    // An export without a title block: read, without a value.
    c = cad.AddDrawing(u"A-103.dwg", fake::TitleBlockDxf().Line().Text(), 0x0000CC);
    for (const auto& d : cad.drawings) sys.files.files[kFolder + cad.Caption(d.child)] = "dwg of " + std::to_string(d.child);
    cad.Activate(b);
    ctx.cache = &cache;
    settings.IndexAttNames = u"ZTITLE, ZREV";
  }

  static std::string TitleBlock(const std::string& sheet, const std::string& title, const std::string& rev) {
    fake::TitleBlockDxf::Attributes attributes{{"ZSHEET", sheet}, {"ZTITLE", title}};
    if (!rev.empty()) attributes.push_back({"ZREV", rev});
    return fake::TitleBlockDxf().Insert("TITLE", attributes).Text();
  }

  // The captions of the drawings that the pass zoomed, in the order it zoomed them.
  std::vector<WString> Zoomed() {
    std::vector<WString> names;
    Hwnd active = 0;
    for (const auto& e : sys.log.Whats()) {
      for (const auto& d : cad.drawings)
        if (e == fake::Activated(d.child)) active = d.child;
      // The factor zoom that follows the zoom to the limits; its factor comes from SCREENSIZE.
      const auto zoom = e.find("ZOOM ");
      if (zoom != std::string::npos && e.find("X\\r", zoom) != std::string::npos) names.push_back(cad.Caption(active));
    }
    return names;
  }

  // What the grid shows: per position, caption, comment, extra fields and thumbnail.
  struct Cell {
    WString name, comment;
    std::vector<WString> fields;
    Bitmap thumb;
    bool operator==(const Cell&) const = default;
  };
  std::vector<Cell> Cells() {
    std::vector<Cell> cells;
    for (std::size_t p = 0; p < docs.size(); ++p) {
      const Bitmap* t = ThumbnailOf(docs, bitmaps, p);
      cells.push_back({docs[p].Name, docs[p].Comment, docs[p].Fields, t ? *t : Bitmap()});
    }
    return cells;
  }

  std::vector<Cell> FreshFullCapture() {
    ctx.cache = nullptr;
    RunCapturePass(ctx);
    ctx.cache = &cache;
    return Cells();
  }

  void CaptureAgain() {
    sys.log.Clear();
    RunCapturePass(ctx);
  }

  // "再キャプチャ" with the pointer over the cell of the drawing `name`, as the context menu
  // leaves it.
  void RecaptureCellOf(WStringView name) {
    const auto at = std::find_if(docs.begin(), docs.end(), [&](const TDwgDoc& d) { return d.Name == name; });
    ASSERT_NE(at, docs.end()) << ToUtf8(name);
    const auto p = static_cast<std::int32_t>(at - docs.begin());
    fields.MoveX = (p % ui.colCount) * ui.cellWidth + 5;
    fields.MoveY = (p / ui.colCount) * ui.cellHeight + 5;
    RunRecapture(ctx);
  }

  CaptureCache cache;
  Hwnd a = 0, b = 0, c = 0;
};

TEST_F(ChangedOnlyTest, AsksAfterEachActivationForTheThreeVariablesBeforeTheLimits) {
  RunCapturePass(ctx);
  std::vector<WString> queries;
  for (const auto& r : cad.received)
    if (r.rfind(u"'SETVAR ", 0) == 0) queries.push_back(r);
  ASSERT_GE(queries.size(), 6u);
  EXPECT_EQ(std::vector<WString>(queries.begin(), queries.begin() + 6),
            (std::vector<WString>{u"'SETVAR SCREENSIZE\r", u"'SETVAR DBMOD\r", u"'SETVAR DWGPREFIX\r",
                                  u"'SETVAR DWGNAME\r", u"'SETVAR LIMMIN\r", u"'SETVAR LIMMAX\r"}));
  // The first capture fills the cache and writes it beside the program.
  EXPECT_EQ(cache.Entries().size(), 3u);
  ASSERT_NE(cache.Find(kFolder + u"A-101.dwg"), nullptr);
  EXPECT_EQ(cache.Find(kFolder + u"A-101.dwg")->comment, u"A-101");
  EXPECT_EQ(cache.Find(kFolder + u"A-101.dwg")->recorded.dbmodAtCapture, 0);  // read before its zooms
  ASSERT_TRUE(sys.files.files.count(kCachePath));
  const auto onDisk = ReadCacheFile(sys.files.files[kCachePath]);
  ASSERT_TRUE(onDisk.has_value());
  EXPECT_EQ(onDisk->Entries().size(), 3u);
}

struct FixedQueryCase {
  const char* name;
  std::uint32_t answerMs;
  bool answered;  // within the pause after the query
};

class ChangedOnlyFixedQueryTest : public ChangedOnlyTest, public ::testing::WithParamInterface<FixedQueryCase> {};

TEST_P(ChangedOnlyFixedQueryTest, WaitsAfterTheCancelOnlyWhenNoAnswerWasRead) {
  link.FindAcadWnd();
  cad.answerMs = GetParam().answerMs;
  sys.log.Clear();
  NoStop noStop;
  const DrawingIdentity id = QueryDrawingIdentity(ctx, u"A-101.dwg", noStop);
  EXPECT_EQ(id.path.empty(), !GetParam().answered);
  EXPECT_EQ(id.now.dbmod.has_value(), GetParam().answered);
  if (GetParam().answered) {
    EXPECT_EQ(id.path, kFolder + u"A-101.dwg");
  }
  // Each query, the pause for its answer, the cancel, and a pause after it only when the
  // answer was not there.
  std::vector<std::string> expected;
  for (const char16_t* query : {u"'SETVAR DBMOD\r", u"'SETVAR DWGPREFIX\r", u"'SETVAR DWGNAME\r"}) {
    for (const auto& e : {fake::Sent(query), std::string("postnull"), Slept(100), fake::Sent(u"\003"),
                          std::string("postnull")})
      expected.push_back(e);
    if (!GetParam().answered) expected.push_back(Slept(100));
  }
  EXPECT_EQ(sys.log.Filter({"copydata", "postnull", "sleep"}), expected);
}

INSTANTIATE_TEST_SUITE_P(Answers, ChangedOnlyFixedQueryTest,
                         ::testing::Values(FixedQueryCase{"AtOnce", 0, true}, FixedQueryCase{"WithinThePause", 99, true},
                                           FixedQueryCase{"Late", 101, false}),
                         [](const auto& info) { return info.param.name; });

// A CAD program slower than the fixed pauses: whatever it has answered by the time the
// history is read, a drawing that keeps its cell keeps its own, never another drawing's.
struct LateAnswerCase {
  std::uint32_t answerMs;
  std::uint32_t cancelMs;  // a cancel's own time, after which input typed ahead is taken
};

class ChangedOnlyLateAnswerTest : public ChangedOnlyTest, public ::testing::WithParamInterface<LateAnswerCase> {};

TEST_P(ChangedOnlyLateAnswerTest, NeverTakesAnotherDrawingsAnswer) {
  const Hwnd d = cad.AddDrawing(u"A-104.dwg", TitleBlock("A-104", "ROOF", "C"), 0x444444);
  sys.files.files[kFolder + cad.Caption(d)] = "dwg of A-104";
  RunCapturePass(ctx);
  std::map<WString, Cell> own;
  for (const auto& cell : Cells()) own[cell.name] = cell;
  // From the first drawing's first question on, each answer comes late; the screen size
  // before it answers at once, so that the pass goes ahead.
  const auto answerAtOnce = sys.windows.onCopyData;
  sys.windows.onCopyData = [&](Hwnd target, const WString& text) {
    if (text == u"'SETVAR DBMOD\r") {
      cad.answerMs = GetParam().answerMs;
      cad.cancelMs = GetParam().cancelMs;
    }
    answerAtOnce(target, text);
  };
  CaptureAgain();
  const auto zoomed = Zoomed();
  std::size_t kept = 0;
  for (const auto& cell : Cells()) {
    if (std::find(zoomed.begin(), zoomed.end(), cell.name) != zoomed.end()) continue;
    ++kept;
    EXPECT_EQ(cell, own[cell.name]) << ToUtf8(cell.name);
  }
  // A cancel and the next answer within the pause for that answer keep every drawing.
  if (GetParam().answerMs + GetParam().cancelMs < 100) {
    EXPECT_EQ(kept, own.size());
  }
}

INSTANTIATE_TEST_SUITE_P(
    AnswerTimes, ChangedOnlyLateAnswerTest,
    ::testing::Values(LateAnswerCase{0, 0}, LateAnswerCase{50, 0}, LateAnswerCase{99, 0}, LateAnswerCase{60, 30},
                      LateAnswerCase{99, 49}, LateAnswerCase{100, 0}, LateAnswerCase{101, 50}, LateAnswerCase{150, 75},
                      LateAnswerCase{199, 0}, LateAnswerCase{250, 125}, LateAnswerCase{350, 0}, LateAnswerCase{600, 300},
                      LateAnswerCase{1000, 0}, LateAnswerCase{1300, 650}, LateAnswerCase{2500, 0}),
    [](const auto& info) {
      return std::to_string(info.param.answerMs) + "ms_cancel" + std::to_string(info.param.cancelMs) + "ms";
    });

TEST_F(ChangedOnlyTest, UnchangedDrawingsKeepTheirCellsWithoutZooms) {
  RunCapturePass(ctx);
  const auto first = Cells();
  CaptureAgain();
  EXPECT_TRUE(Zoomed().empty());
  EXPECT_THAT(cad.received, Contains(u"'SETVAR DBMOD\r"));
  EXPECT_EQ(Cells(), first);
  EXPECT_EQ(Cells(), FreshFullCapture());
}

TEST_F(ChangedOnlyTest, UnchangedDrawingsKeepTheirExtraFields) {
  RunCapturePass(ctx);
  CaptureAgain();
  EXPECT_TRUE(Zoomed().empty());
  std::map<WString, std::vector<WString>> kept;
  for (const auto& doc : docs) kept[doc.Name] = doc.Fields;
  EXPECT_EQ(kept, (std::map<WString, std::vector<WString>>{{u"A-101.dwg", {u"SITE", u""}},
                                                           {u"A-102.dwg", {u"PLAN", u"B"}},
                                                           {u"A-103.dwg", {u"", u""}}}));
  EXPECT_EQ(Cells(), FreshFullCapture());
}

TEST_F(ChangedOnlyTest, OnlyTheEditedDrawingIsCapturedAgain) {
  RunCapturePass(ctx);
  cad.Find(a)->dbmod |= 1;
  cad.Find(a)->dxf = TitleBlockWithSheet("A-102b");
  cad.Find(a)->colour = 0x123456;
  CaptureAgain();
  EXPECT_EQ(Zoomed(), std::vector<WString>{u"A-102.dwg"});
  const auto cells = Cells();
  EXPECT_EQ(cells, FreshFullCapture());
  // Captured while modified: the next pass captures it again until it is saved.
  CaptureAgain();
  EXPECT_EQ(Zoomed(), std::vector<WString>{u"A-102.dwg"});
}

TEST_F(ChangedOnlyTest, ASavedOrReplacedFileIsCapturedAgain) {
  RunCapturePass(ctx);
  sys.files.files[kFolder + u"A-103.dwg"] += " saved";  // another size
  ++sys.files.lastWrite[kFolder + u"A-101.dwg"];         // same size, newer
  CaptureAgain();
  auto zoomed = Zoomed();
  std::sort(zoomed.begin(), zoomed.end());
  EXPECT_EQ(zoomed, (std::vector<WString>{u"A-101.dwg", u"A-103.dwg"}));
  EXPECT_EQ(Cells(), FreshFullCapture());
}

TEST_F(ChangedOnlyTest, EachReasonForAFullCaptureOnItsOwn) {
  struct Reason {
    const char* name;
    std::function<void()> apply;
  };
  const std::vector<Reason> reasons = {
      {"DBMOD unreadable", [&] { cad.Find(a)->dbmodUnreadable = true; }},
      {"moved by a Save As", [&] { cad.Find(a)->fileName = u"A-102-new.dwg"; sys.files.files[kFolder + u"A-102-new.dwg"] = "x"; }},
      {"file gone", [&] { sys.files.files.erase(kFolder + u"A-102.dwg"); }},
      {"thumbnail size", [&] { settings.BmpWidth = 200; }},
      {"attribute", [&] { fields.AttName = u"ZITEM9"; }},
      {"no export", [&] { settings.CmtGetFlag = false; }},
      {"extra tags", [&] { settings.IndexAttNames = u"ZREV"; }},
  };
  for (const auto& reason : reasons) {
    SCOPED_TRACE(reason.name);
    cache = CaptureCache{};
    settings = ShotSettings{};
    fields = FormFields{};
    for (auto& d : cad.drawings) d.dbmod = 0, d.prefix = kFolder, d.fileName.clear(), d.dbmodUnreadable = false;
    for (const auto& d : cad.drawings) sys.files.files[kFolder + cad.Caption(d.child)] = "dwg";
    RunCapturePass(ctx);
    reason.apply();
    CaptureAgain();
    EXPECT_THAT(Zoomed(), Contains(u"A-102.dwg"));
  }
}

// The CAD program has not taken the activation of A-102 when it is asked what it is: the
// drawing before it answers. A-102 is captured in full, and no entry is taken or renewed
// under the other drawing's path; A-102's own entry stays as it was.
TEST_F(ChangedOnlyTest, ADrawingAnsweredForByAnotherIsCapturedInFullAndRenewsNoEntry) {
  const auto activate = sys.windows.onMdiActivate;
  for (const bool cachedBefore : {false, true}) {
    SCOPED_TRACE(cachedBefore ? "after a first pass" : "empty cache");
    cache = CaptureCache{};
    sys.windows.onMdiActivate = activate;
    if (cachedBefore) RunCapturePass(ctx);
    const CaptureCache before = cache;
    sys.windows.onMdiActivate = [&](Hwnd client, Hwnd child) {
      if (child != a) activate(client, child);
    };
    CaptureAgain();
    EXPECT_THAT(Zoomed(), Contains(u"A-102.dwg"));
    for (const CacheEntry& e : cache.Entries()) {
      EXPECT_EQ(kFolder + e.caption, e.path);
      if (cad.Caption(a) == e.caption) {
        ASSERT_NE(before.Find(e.path), nullptr);
        EXPECT_EQ(e.sequence, before.Find(e.path)->sequence);
      }
    }
  }
  sys.windows.onMdiActivate = activate;
}

// Only results are kept: a drawing whose fields were not read, or whose thumbnail was not
// known to show the finished view, is captured again by the next pass once the fault is
// gone, and then shows what a fresh capture shows; one read without a value is kept.
TEST_F(ChangedOnlyTest, OnlyResultsAreKeptByTheNextPass) {
  const WString dxfPath = u"C:\\Tools\\Sheetmosaic.dxf";
  const auto answer = sys.windows.onCopyData;
  // While A-102 is active, its export is taken away as it arrives and put where it cannot
  // be read, or handed to the reader with a failure part-way.
  auto spoilExport = [&](std::function<void()> spoil) {
    sys.windows.onCopyData = [&, spoil](Hwnd target, const WString& text) {
      answer(target, text);
      if (text.rfind(u"DXFOUT", 0) == 0 && cad.Active() == cad.Find(a)) spoil();
    };
  };
  struct Case {
    const char* label;
    std::function<void()> fault;
    bool kept;
  };
  const std::vector<Case> cases = {
      {"no export in time", [&] { cad.Find(a)->dxf.clear(); }, false},
      {"old export cannot be deleted",
       [&] {
         sys.files.files[dxfPath] = TitleBlockWithSheet("OLD-9");
         sys.files.undeletable.insert(dxfPath);
       },
       false},
      {"export cannot be opened",
       [&] {
         spoilExport([&] {
           sys.files.unreadable[dxfPath] = sys.files.files[dxfPath];
           sys.files.files.erase(dxfPath);
         });
       },
       false},
      {"export read fails", [&] { spoilExport([&] { sys.files.readFailsAt[dxfPath] = 10; }); }, false},
      {"reader fails on the export", [&] { cad.Find(a)->dxf = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n 0x\r\nINSERT\r\n"; },
       false},
      {"thumbnail not settled (SyncFlag)", [&] { settings.SyncFlag = true, cad.redrawMs = bound::kAfterZoomMs + 1000; },
       false},
      {"read without a value", [&] { cad.Find(a)->dxf = fake::TitleBlockDxf().Line().Text(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    cache = CaptureCache{};
    settings = ShotSettings{};
    settings.IndexAttNames = u"ZTITLE, ZREV";
    c.fault();
    RunCapturePass(ctx);
    // The fault is gone; the drawing is as it was.
    sys.windows.onCopyData = answer;
    sys.files.undeletable.clear();
    sys.files.unreadable.clear();
    sys.files.readFailsAt.clear();
    cad.redrawMs = 0;
    if (!c.kept) cad.Find(a)->dxf = TitleBlock("A-102", "PLAN", "B");
    CaptureAgain();
    const auto zoomed = Zoomed();
    EXPECT_EQ(std::count(zoomed.begin(), zoomed.end(), u"A-102.dwg"), c.kept ? 0 : 1);
    const auto cells = Cells();
    EXPECT_EQ(cells, FreshFullCapture());
    for (const auto& cell : cells)
      if (cell.name == u"A-102.dwg") EXPECT_EQ(cell.comment.find(u"A-102") != WString::npos, !c.kept);
    cad.Find(a)->dxf = TitleBlock("A-102", "PLAN", "B");
  }
}

TEST_F(ChangedOnlyTest, CaptureAllCapturesEveryDrawingAndRenewsItsEntry) {
  RunCapturePass(ctx);
  ctx.captureAll = true;
  CaptureAgain();
  EXPECT_EQ(Zoomed().size(), 3u);
}

TEST_F(ChangedOnlyTest, WithoutACacheNoVariableOfTheFileIsAsked) {
  ctx.cache = nullptr;
  RunCapturePass(ctx);
  EXPECT_THAT(cad.received, Not(Contains(u"'SETVAR DBMOD\r")));
  EXPECT_FALSE(sys.files.files.count(kCachePath));
}

TEST_F(ChangedOnlyTest, StartShowsTheCachedDrawingsSortedSendingNothing) {
  RunCapturePass(ctx);
  const auto captured = Cells();
  // A restarted program: its list is empty and its cache comes from the file.
  docs.clear();
  bitmaps.clear();
  cad.received.clear();
  CaptureCache loaded = LoadCaptureCache(sys.files);
  ctx.cache = &loaded;
  const std::vector<Hwnd> shown = ShowCachedDrawings(ctx);
  EXPECT_EQ(shown.size(), 3u);
  EXPECT_TRUE(cad.received.empty());
  EXPECT_EQ(Cells(), captured);
}

TEST_F(ChangedOnlyTest, StartShowsExtraFieldsOnlyWhenReadWithTheTagsInUse) {
  RunCapturePass(ctx);
  docs.clear();
  bitmaps.clear();
  settings.IndexAttNames = u"ZREV";
  ShowCachedDrawings(ctx);
  ASSERT_EQ(docs.size(), 3u);
  // The fields were read for other tags: none is shown in a column they do not belong to.
  for (const auto& doc : docs) {
    EXPECT_TRUE(doc.Fields.empty()) << ToUtf8(doc.Name);
    if (doc.Name == u"A-101.dwg") {
      EXPECT_EQ(SheetNumber(doc), u"A-101");
    }
  }
}

TEST_F(ChangedOnlyTest, ARecaptureKeepsTheEntrysExtraFields) {
  RunCapturePass(ctx);
  RecaptureCellOf(u"A-101.dwg");
  const CacheEntry* entry = cache.Find(kFolder + u"A-101.dwg");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->comment, u"A-101");
  EXPECT_EQ(entry->fields, (std::vector<WString>{u"SITE", u""}));
  CaptureAgain();
  EXPECT_TRUE(Zoomed().empty());
  EXPECT_EQ(Cells(), FreshFullCapture());
}

// A stop that ends a re-capture (here as soon as the view has been grabbed once) renews
// nothing: neither the thumbnail shown nor the cache entry, in either pacing.
TEST_F(ChangedOnlyTest, AStoppedRecaptureRenewsNothing) {
  for (const bool synced : {false, true}) {
    SCOPED_TRACE(synced ? "SyncFlag" : "fixed pauses");
    cache = CaptureCache{};
    settings.SyncFlag = synced;
    ui.stopWhen = [] { return false; };
    cad.Find(b)->colour = 0x00BB00;
    RunCapturePass(ctx);
    const CacheEntry before = *cache.Find(kFolder + u"A-101.dwg");
    const auto cellsBefore = Cells();
    cad.Find(b)->colour = 0x999999;  // a grab that went through would show this
    sys.log.Clear();
    ui.stopWhen = [this] { return !sys.log.Filter({"grab"}).empty(); };
    RecaptureCellOf(u"A-101.dwg");
    ASSERT_FALSE(sys.log.Filter({"grab"}).empty());
    const CacheEntry* after = cache.Find(kFolder + u"A-101.dwg");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->sequence, before.sequence);
    EXPECT_EQ(after->thumbnail == before.thumbnail, true);
    EXPECT_EQ(Cells(), cellsBefore);
  }
  ui.stopWhen = [] { return false; };
}

// A re-capture after the thumbnail size changed makes a thumbnail of the new size, so the
// entry's key tells the truth; one whose view did not settle (SyncFlag) is captured again
// by the next pass.
TEST_F(ChangedOnlyTest, ARecaptureKeepsOnlyAThumbnailItsKeyDescribes) {
  RunCapturePass(ctx);
  settings.BmpWidth = 200;
  RecaptureCellOf(u"A-101.dwg");
  const CacheEntry* entry = cache.Find(kFolder + u"A-101.dwg");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->recorded.key.BmpWidth, 200);
  EXPECT_EQ(entry->thumbnail.Width(), 200);
  EXPECT_EQ(entry->thumbnail.Height(), entry->recorded.key.BmpHeight);

  settings.SyncFlag = true;
  cad.redrawMs = bound::kAfterZoomMs + 1000;
  RecaptureCellOf(u"A-101.dwg");
  cad.redrawMs = 0;
  settings.BmpWidth = 200;
  sys.clock.Sleep(60000);  // the slow redraws of the zooms and the zoom back end
  CaptureAgain();
  EXPECT_THAT(Zoomed(), Contains(u"A-101.dwg"));
}

TEST_F(ChangedOnlyTest, ARecaptureWithOtherTagsKeepsNoFieldsOfTheOldOnes) {
  RunCapturePass(ctx);
  // Restarted with other tags: the start shows no fields, and A-101 is re-captured.
  settings.IndexAttNames = u"ZREV";
  docs.clear();
  bitmaps.clear();
  ShowCachedDrawings(ctx);
  RecaptureCellOf(u"A-101.dwg");
  const CacheEntry* entry = cache.Find(kFolder + u"A-101.dwg");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->recorded.key.indexTags, std::vector<WString>{u"ZREV"});
  EXPECT_NE(entry->fields, (std::vector<WString>{u"SITE", u""}));
  docs.clear();
  bitmaps.clear();
  ShowCachedDrawings(ctx);
  for (const auto& doc : docs) EXPECT_TRUE(doc.Fields.empty()) << ToUtf8(doc.Name);
}

TEST_F(ChangedOnlyTest, StartListsTheDrawingsInTheOrderAPassWouldChoose) {
  // In discipline order "B-1" follows the A sheets; in the plain text order it would not.
  const Hwnd d = cad.AddDrawing(u"B-1.dwg", TitleBlockWithSheet("B-1"), 0x777777);
  sys.files.files[kFolder + cad.Caption(d)] = "dwg of B-1";
  settings.SortMode = SheetSortMode::Discipline;
  settings.DisciplineOrder = u"A,S";
  RunCapturePass(ctx);
  const auto captured = Cells();
  docs.clear();
  bitmaps.clear();
  ShowCachedDrawings(ctx);
  EXPECT_EQ(Cells(), captured);
}

TEST_F(ChangedOnlyTest, StartLeavesOutAThumbnailWhoseCaptionTwoEntriesShare) {
  RunCapturePass(ctx);
  CacheEntry other = *cache.Find(kFolder + u"A-101.dwg");
  other.path = u"D:\\other\\A-101.dwg";
  cache.Put(other);
  docs.clear();
  bitmaps.clear();
  ShowCachedDrawings(ctx);
  for (std::size_t p = 0; p < docs.size(); ++p) {
    EXPECT_EQ(ThumbnailOf(docs, bitmaps, p) == nullptr, docs[p].Name == u"A-101.dwg") << p;
  }
}

TEST_F(ChangedOnlyTest, ADamagedCacheFileIsAnEmptyCache) {
  sys.files.files[kCachePath] = "SMCACHE garbage";
  EXPECT_TRUE(LoadCaptureCache(sys.files).Empty());
  RunCapturePass(ctx);
  EXPECT_TRUE(ReadCacheFile(sys.files.files[kCachePath]).has_value());
}

}  // namespace
}  // namespace sm
