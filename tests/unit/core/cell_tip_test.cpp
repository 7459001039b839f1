#include "core/cell_tip.h"

#include <gtest/gtest.h>

namespace sm {
namespace {

struct PathCase {
  const char* label;
  const char16_t* caption;
  std::vector<WString> recorded;
  const char16_t* expected;
};

class KnownFullPathTable : public ::testing::TestWithParam<PathCase> {};

TEST_P(KnownFullPathTable, OnlyWhereTheFolderIsKnownForSure) {
  const auto& c = GetParam();
  EXPECT_EQ(KnownFullPath(c.caption, c.recorded), WString(c.expected)) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KnownFullPathTable,
    ::testing::Values(
        PathCase{"nothing recorded", u"A-101.dwg", {}, u""},
        PathCase{"one recorded path", u"A-101.dwg", {u"C:\\plans\\A-101.dwg"}, u"C:\\plans\\A-101.dwg"},
        PathCase{"the same path twice", u"A-101.dwg", {u"C:\\p\\A-101.dwg", u"C:\\p\\A-101.dwg"}, u"C:\\p\\A-101.dwg"},
        // Two drawings of that name in different folders: which one this is, is not known.
        PathCase{"two folders", u"A-101.dwg", {u"C:\\a\\A-101.dwg", u"C:\\b\\A-101.dwg"}, u""},
        PathCase{"an empty path is no path", u"A-101.dwg", {u""}, u""},
        PathCase{"a caption with its folder", u"C:\\a\\A-101.dwg", {u"C:\\b\\A-101.dwg"}, u"C:\\a\\A-101.dwg"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(CellTipExtraLines, PathThenTheNoteOfAnUncheckedThumbnail) {
  EXPECT_EQ(CellTipExtraLines(u"", false), u"");
  EXPECT_EQ(CellTipExtraLines(u"C:\\a\\A-101.dwg", false), u"\r\nC:\\a\\A-101.dwg");
  EXPECT_EQ(CellTipExtraLines(u"", true), WString(u"\r\n") + kNotCheckedYetTip);
  EXPECT_EQ(CellTipExtraLines(u"C:\\a\\A-101.dwg", true), WString(u"\r\nC:\\a\\A-101.dwg\r\n") + kNotCheckedYetTip);
}

}  // namespace
}  // namespace sm
