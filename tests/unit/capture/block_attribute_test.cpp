#include "capture/block_attribute.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/dxf_scan.h"
#include "support/fake_cad.h"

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

const std::string kTitle =
    "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nINSERT\r\n 66\r\n     1\r\n  2\r\nTITLE\r\n"
    "  0\r\nATTRIB\r\n  1\r\nA-101 \r\n  2\r\nZSHEET\r\n  0\r\nSEQEND\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";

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
  EXPECT_EQ(GetBlockAttribute(link, sys.files, sys.clock, u"TITLE", u"ZSHEET"), u"A-101 ");
  EXPECT_THAT(sys.log.Filter({"delete", "foreground", "copydata", "sleep"}),
              ElementsAre(Deleted(u"C:\\Tools\\Sheetmosaic.dxf"), BroughtForward(cad.frame),
                          Sent(u"\003FILEDIA 0\r"), Sent(u"DXFOUT\rC:\\Tools\\Sheetmosaic.dxf\rV 2004 16\r"),
                          Sent(u"'FILEDIA 1\r"), Slept(500)));
  // The file stays beside the executable until the next export.
  EXPECT_TRUE(sys.files.IsFile(path));
}

TEST_F(BlockAttributeTest, ExportPathIsTheExecutableWithItsLastExtensionReplaced) {
  sys.files.exePath = u"D:\\v1.2\\tool";
  EXPECT_EQ(DxfPathFor(sys.files), u"D:\\v1.2\\tool.dxf");
  sys.files.exePath = u"D:\\apps\\Sheet.Mosaic.exe";
  EXPECT_EQ(DxfPathFor(sys.files), u"D:\\apps\\Sheet.Mosaic.dxf");
}

TEST_F(BlockAttributeTest, EmptyNamesDoNothingAtAll) {
  cad.AddDrawing(u"A-101.dwg", kTitle);
  EXPECT_EQ(GetBlockAttribute(link, sys.files, sys.clock, u"", u"ZSHEET"), u"");
  EXPECT_EQ(GetBlockAttribute(link, sys.files, sys.clock, u"TITLE", u""), u"");
  EXPECT_TRUE(sys.log.All().empty());
}

TEST_F(BlockAttributeTest, NoCadProgramDeletesTheOldFileAndSendsNothing) {
  FakeSystem bare;
  AcadLink none{bare.windows, bare.clock};
  bare.files.files[path] = kTitle;
  EXPECT_EQ(GetBlockAttribute(none, bare.files, bare.clock, u"TITLE", u"ZSHEET"), u"");
  EXPECT_FALSE(bare.files.IsFile(path));
  EXPECT_TRUE(bare.log.Filter({"copydata", "sleep"}).empty());
}

TEST_F(BlockAttributeTest, NoFileAfterTheWaitGivesEmptyAndBadFilesRaise) {
  cad.AddDrawing(u"A-101.dwg", kTitle);
  cad.writeDxf = false;
  EXPECT_EQ(GetBlockAttribute(link, sys.files, sys.clock, u"TITLE", u"ZSHEET"), u"");

  cad.writeDxf = true;
  cad.drawings[0].dxf = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n 0x\r\nINSERT\r\n";
  EXPECT_THROW(GetBlockAttribute(link, sys.files, sys.clock, u"TITLE", u"ZSHEET"), DxfFormatError);

  cad.drawings[0].dxf = kTitle;
  sys.windows.onCopyData = [this, inner = sys.windows.onCopyData](Hwnd t, const WString& text) {
    inner(t, text);
    if (text.rfind(u"DXFOUT", 0) == 0) {
      sys.files.unreadable[path] = sys.files.files[path];
      sys.files.files.erase(path);
    }
  };
  EXPECT_THROW(GetBlockAttribute(link, sys.files, sys.clock, u"TITLE", u"ZSHEET"), DxfReadError);
}

TEST_F(BlockAttributeTest, TooLongExportPathIsRefusedNotCut) {
  cad.AddDrawing(u"A-101.dwg", kTitle);
  sys.files.exePath = u"C:\\" + WString(600, u'd') + u"\\Sheetmosaic.exe";
  EXPECT_EQ(GetBlockAttribute(link, sys.files, sys.clock, u"TITLE", u"ZSHEET"), u"");
  EXPECT_EQ(sys.log.Filter({"copydata"}).size(), 2u);  // the two FILEDIA settings only
  for (const auto& e : sys.log.Filter({"copydata"})) EXPECT_EQ(e.find("DXFOUT"), std::string::npos);
}

}  // namespace
}  // namespace sm
