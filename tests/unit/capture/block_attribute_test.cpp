#include "capture/block_attribute.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "core/dxf_scan.h"
#include "core/pacing.h"
#include "link/synced_pacer.h"
#include "support/fake_cad.h"
#include "support/title_block_dxf.h"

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
using ::testing::ElementsAre;

const std::string kTitle = fake::TitleBlockWithSheet("A-101 ");

// Title-block text behind padding that the scan has to read through.
std::string Padded(std::size_t padBytes, const std::string& value = "A-101 ") {
  return fake::TitleBlockDxf().Padding(padBytes).Insert("TITLE", {{"ZSHEET", value}}).Text();
}

// A read outside a pass: nothing stops its waits, and nothing is left over for anyone.
TitleBlockRead ReadOutsideAPass(AcadLink& link, Files& files, WStringView blkName, WStringView attName,
                                const std::vector<WString>& extraTags = {}) {
  NoStop noStop;
  CadLeftovers left;
  return ReadTitleBlockFields(link, files, blkName, attName, extraTags, noStop, left);
}

class BlockAttributeTest : public ::testing::Test {
 protected:
  FakeSystem sys;
  FakeCad cad{sys};
  AcadLink link{sys.windows, sys.clock};
  const WString path = u"C:\\Tools\\Sheetmosaic.dxf";
};

TEST_F(BlockAttributeTest, ExportsWaitsOnceAndReadsTheValueAsWritten) {
  cad.AddDrawing(u"A-101.dwg", kTitle);
  sys.files.files[path] = "stale";
  const TitleBlockRead read = ReadOutsideAPass(link, sys.files, u"TITLE", u"ZSHEET");
  EXPECT_EQ(read.outcome, ReadOutcome::WithValue);
  EXPECT_EQ(read.fields.sheetNumber, u"A-101 ");
  EXPECT_THAT(sys.log.Filter({"delete", "foreground", "copydata", "sleep"}),
              ElementsAre(Deleted(u"C:\\Tools\\Sheetmosaic.dxf"), BroughtForward(cad.frame),
                          Sent(u"\003FILEDIA 0\r"), Sent(u"DXFOUT\rC:\\Tools\\Sheetmosaic.dxf\rV 2004 16\r"),
                          Sent(u"'FILEDIA 1\r"), Slept(500)));
  // The file stays beside the executable until the next export.
  EXPECT_TRUE(sys.files.IsFile(path));
}

TEST_F(BlockAttributeTest, ReadsTheExportThroughTheStreamingReader) {
  cad.AddDrawing(u"A-101.dwg", Padded(4 * StreamLines::kChunk));
  EXPECT_EQ(ReadOutsideAPass(link, sys.files, u"TITLE", u"ZSHEET").fields.sheetNumber, u"A-101 ");
  EXPECT_GT(sys.files.largestRead, 0u);
  EXPECT_LE(sys.files.largestRead, StreamLines::kChunk);
  EXPECT_EQ(sys.files.openReaders, 0);
}

TEST_F(BlockAttributeTest, ExtraTagsComeFromTheSameExportWithOneExport) {
  cad.AddDrawing(u"A-101.dwg", fake::TitleBlockDxf()
                                   .Insert("TITLE", {{"ZTITLE", "SITE PLAN"}, {"ZSHEET", "A-101"}, {"ZITEM9", "9"}})
                                   .Text());
  const TitleBlockFields fields =
      ReadOutsideAPass(link, sys.files, u"TITLE", u"ZSHEET", {u"ZITEM9", u"ZREV", u"ZTITLE"}).fields;
  EXPECT_EQ(fields.sheetNumber, u"A-101");
  EXPECT_EQ(fields.extras, (std::vector<WString>{u"9", u"", u"SITE PLAN"}));
  EXPECT_EQ(sys.log.Filter({"copydata"}).size(), 3u);  // FILEDIA 0, DXFOUT, FILEDIA 1
}

TEST_F(BlockAttributeTest, ExtraTagsWithEmptyNamesGiveOneEmptyFieldEach) {
  cad.AddDrawing(u"A-101.dwg", kTitle);
  const TitleBlockRead read = ReadOutsideAPass(link, sys.files, u"", u"ZSHEET", {u"A", u"B"});
  EXPECT_EQ(read.outcome, ReadOutcome::WithoutValue);
  EXPECT_EQ(read.fields.sheetNumber, u"");
  EXPECT_EQ(read.fields.extras, (std::vector<WString>{u"", u""}));
}

TEST_F(BlockAttributeTest, ExportPathIsTheExecutableWithItsLastExtensionReplaced) {
  sys.files.exePath = u"D:\\v1.2\\tool";
  EXPECT_EQ(DxfPathFor(sys.files), u"D:\\v1.2\\tool.dxf");
  sys.files.exePath = u"D:\\apps\\Sheet.Mosaic.exe";
  EXPECT_EQ(DxfPathFor(sys.files), u"D:\\apps\\Sheet.Mosaic.dxf");
}

TEST_F(BlockAttributeTest, EmptyNamesDoNothingAtAll) {
  cad.AddDrawing(u"A-101.dwg", kTitle);
  EXPECT_EQ(ReadOutsideAPass(link, sys.files, u"", u"ZSHEET").outcome, ReadOutcome::WithoutValue);
  EXPECT_EQ(ReadOutsideAPass(link, sys.files, u"TITLE", u"").outcome, ReadOutcome::WithoutValue);
  EXPECT_TRUE(sys.log.All().empty());
}

TEST_F(BlockAttributeTest, NoCadProgramDeletesTheOldFileAndSendsNothing) {
  FakeSystem bare;
  AcadLink none{bare.windows, bare.clock};
  bare.files.files[path] = kTitle;
  EXPECT_EQ(ReadOutsideAPass(none, bare.files, u"TITLE", u"ZSHEET").outcome, ReadOutcome::NotRead);
  EXPECT_FALSE(bare.files.IsFile(path));
  EXPECT_TRUE(bare.log.Filter({"copydata", "sleep"}).empty());
}

// An old export that stays because it could not be deleted (held open by an unfinished
// export, or read-only) may come from any drawing: this drawing's attribute stays empty,
// whether or not the CAD program managed to write over it. The commands still go out.
TEST_F(BlockAttributeTest, AnOldExportThatCannotBeDeletedIsNeverRead) {
  struct Case {
    const char* what;
    bool oldFile, undeletable, cadWrites;
    const char16_t* expected;
  };
  for (const Case& c : {Case{"held, not written over", true, true, false, u""},
                        Case{"held, written over", true, true, true, u""},
                        Case{"no old file: nothing to delete", false, false, true, u"A-101 "},
                        Case{"old file deleted", true, false, true, u"A-101 "}}) {
    SCOPED_TRACE(c.what);
    FakeSystem fresh;
    FakeCad freshCad{fresh};
    AcadLink freshLink{fresh.windows, fresh.clock};
    freshCad.AddDrawing(u"A-101.dwg", kTitle);
    freshCad.writeDxf = c.cadWrites;
    if (c.oldFile) fresh.files.files[path] = std::string(kTitle).replace(kTitle.find("A-101"), 5, "OLD-9");
    if (c.undeletable) fresh.files.undeletable.insert(path);
    const TitleBlockRead read = ReadOutsideAPass(freshLink, fresh.files, u"TITLE", u"ZSHEET");
    EXPECT_EQ(read.fields.sheetNumber, c.expected);
    EXPECT_EQ(read.outcome, *c.expected ? ReadOutcome::WithValue : ReadOutcome::NotRead);
    EXPECT_EQ(fresh.log.Filter({"copydata"}).size(), 3u);
    EXPECT_EQ(fresh.log.Filter({"sleep"}), std::vector<std::string>{"sleep 500"});
  }
}

// The three outcomes of a read, kept apart: with a value, without one (a result), not read.
TEST_F(BlockAttributeTest, EachWayOfReadingGivesItsOutcome) {
  struct Case {
    const char* what;
    std::function<void(FakeSystem&, FakeCad&)> setUp;
    ReadOutcome outcome;
    const char16_t* sheet;
  };
  const WString at = path;
  const std::vector<Case> cases = {
      {"value", [](FakeSystem&, FakeCad&) {}, ReadOutcome::WithValue, u"A-101 "},
      {"no title block", [](FakeSystem&, FakeCad& c) { c.drawings[0].dxf = fake::TitleBlockDxf().Line().Text(); },
       ReadOutcome::WithoutValue, u""},
      {"no such tag",
       [](FakeSystem&, FakeCad& c) { c.drawings[0].dxf = fake::TitleBlockDxf().Insert("TITLE", {{"ZREV", "B"}}).Text(); },
       ReadOutcome::WithoutValue, u""},
      {"no export", [](FakeSystem&, FakeCad& c) { c.writeDxf = false; }, ReadOutcome::NotRead, u""},
      {"old export held",
       [at](FakeSystem& s, FakeCad&) {
         s.files.files[at] = fake::TitleBlockWithSheet("OLD-9");
         s.files.undeletable.insert(at);
       },
       ReadOutcome::NotRead, u""},
      {"export cannot be opened",
       [at](FakeSystem& s, FakeCad&) {
         s.windows.onCopyData = [&s, at, inner = s.windows.onCopyData](Hwnd t, const WString& text) {
           inner(t, text);
           if (text.rfind(u"DXFOUT", 0) == 0) {
             s.files.unreadable[at] = s.files.files[at];
             s.files.files.erase(at);
           }
         };
       },
       ReadOutcome::NotRead, u""},
      {"export cannot be read", [at](FakeSystem& s, FakeCad&) { s.files.readFailsAt[at] = 3; }, ReadOutcome::NotRead,
       u""},
      {"reader fails",
       [](FakeSystem&, FakeCad& c) { c.drawings[0].dxf = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n 0x\r\nINSERT\r\n"; },
       ReadOutcome::NotRead, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeSystem fresh;
    FakeCad freshCad{fresh};
    AcadLink freshLink{fresh.windows, fresh.clock};
    freshCad.AddDrawing(u"A-101.dwg", kTitle);
    c.setUp(fresh, freshCad);
    NoStop noStop;
    CadLeftovers left;
    const TitleBlockRead read =
        ReadTitleBlockFields(freshLink, fresh.files, u"TITLE", u"ZSHEET", {u"ZREV"}, noStop, left);
    EXPECT_EQ(read.outcome, c.outcome);
    EXPECT_EQ(read.fields.sheetNumber, c.sheet);
    EXPECT_EQ(read.fields.extras.size(), 1u);
  }
}

// With SyncFlag, an export still being written when its wait ends at the bound is read for
// the grid, but is not a result.
TEST_F(BlockAttributeTest, AnExportNotKnownToBeCompleteIsNotARead) {
  cad.AddDrawing(u"A-101.dwg", kTitle);
  cad.exportMs = bound::kAfterExportMs + 1000;
  link.FindAcadWnd();
  SyncedPacer synced(link, sys.clock);
  link.UsePacer(&synced);
  NoStop noStop;
  CadLeftovers left;
  const TitleBlockRead read = ReadTitleBlockFields(link, sys.files, u"TITLE", u"ZSHEET", {}, noStop, left);
  EXPECT_TRUE(sys.files.IsFile(path));  // there was an export to read, half written
  EXPECT_EQ(read.outcome, ReadOutcome::NotRead);
  link.UsePacer(nullptr);
}

TEST_F(BlockAttributeTest, TooLongExportPathIsRefusedNotCut) {
  cad.AddDrawing(u"A-101.dwg", kTitle);
  sys.files.exePath = u"C:\\" + WString(600, u'd') + u"\\Sheetmosaic.exe";
  EXPECT_EQ(ReadOutsideAPass(link, sys.files, u"TITLE", u"ZSHEET").outcome, ReadOutcome::NotRead);
  EXPECT_EQ(sys.log.Filter({"copydata"}).size(), 2u);  // the two FILEDIA settings only
  for (const auto& e : sys.log.Filter({"copydata"})) EXPECT_EQ(e.find("DXFOUT"), std::string::npos);
}

// The scan of a file through the platform's reader, the one read path of the capture
// and of dxfscan.
class ScanTitleBlockFileTest : public ::testing::Test {
 protected:
  FakeSystem sys;
  const WString path = u"C:\\Tools\\Sheetmosaic.dxf";
};

TEST_F(ScanTitleBlockFileTest, DecodesByByteOrderMarkAndOtherwiseThroughTheSystemCodePage) {
  struct Case {
    const char* what;
    std::string bytes;
    WString expected;
  };
  const std::string ansi = Padded(0, "A\x80");
  std::string utf16le = "\xFF\xFE";
  for (char c : Padded(0, "B-2")) utf16le += std::string{c, '\0'};
  for (const Case& c : {Case{"ANSI: the files' decoder, not code page 1252", ansi, u"A\u0080"},
                        Case{"UTF-8 mark", "\xEF\xBB\xBF" + Padded(0, "\xE5\x9B\xB3"), u"\u56F3"},
                        Case{"UTF-16 LE mark", utf16le, u"B-2"}}) {
    SCOPED_TRACE(c.what);
    sys.files.files[path] = c.bytes;
    EXPECT_EQ(ScanTitleBlockFile(sys.files, path, u"TITLE", u"ZSHEET", {}).sheetNumber, c.expected);
  }
}

TEST_F(ScanTitleBlockFileTest, AFileThatCannotBeOpenedOrReadRaisesAndIsClosed) {
  struct Case {
    const char* what;
    bool openFails;
    std::size_t failAt;
  };
  for (const Case& c : {Case{"open refused", true, 0}, Case{"first read fails", false, 0},
                        Case{"a read part-way fails", false, 3 * StreamLines::kChunk + 5}}) {
    SCOPED_TRACE(c.what);
    sys.files.files.clear();
    sys.files.unreadable.clear();
    sys.files.readFailsAt.clear();
    const std::string bytes = Padded(5 * StreamLines::kChunk);
    if (c.openFails) {
      sys.files.unreadable[path] = bytes;
    } else {
      sys.files.files[path] = bytes;
      sys.files.readFailsAt[path] = c.failAt;
    }
    EXPECT_THROW(ScanTitleBlockFile(sys.files, path, u"TITLE", u"ZSHEET", {}), DxfReadError);
    EXPECT_EQ(sys.files.openReaders, 0);
  }
}

// A value line without end in the export (a damaged file, or one still being written
// over a network share): the reader refuses it at its bound instead of gathering it whole,
// and the capture takes the read error as an empty sheet number.
TEST_F(ScanTitleBlockFileTest, ALineLongerThanTheReaderTakesRaisesTheReadErrorAndClosesTheFile) {
  sys.files.files[path] = fake::TitleBlockDxf()
                              .Lines({"999", std::string(StreamLines::kMaxLineBytes + 1, 'x')})
                              .Insert("TITLE", {{"ZSHEET", "A-101 "}})
                              .Text();
  try {
    ScanTitleBlockFile(sys.files, path, u"TITLE", u"ZSHEET", {});
    ADD_FAILURE() << "no error";
  } catch (const DxfReadError& e) {
    EXPECT_NE(std::string(e.what()).find("longer than"), std::string::npos) << e.what();
  }
  EXPECT_EQ(sys.files.openReaders, 0);
  EXPECT_LE(sys.files.largestRead, StreamLines::kMaxLineBytes);
}

TEST_F(ScanTitleBlockFileTest, ABadGroupCodeRaisesTheFormatErrorAndClosesTheFile) {
  sys.files.files[path] = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\nabc\r\nINSERT\r\n";
  EXPECT_THROW(ScanTitleBlockFile(sys.files, path, u"TITLE", u"ZSHEET", {}), DxfFormatError);
  EXPECT_EQ(sys.files.openReaders, 0);
}

}  // namespace
}  // namespace sm
