#include "core/sheet_list.h"

#include <gtest/gtest.h>

#include "support/drawing_docs.h"

namespace sm {
namespace {

using fake::Docs;

TEST(SheetNumber, DropsOnlyTheLeftFill) {
  EXPECT_EQ(SheetNumber({0, u"a.dwg", u"   A-1", 0}), u"A-1");
  EXPECT_EQ(SheetNumber({0, u"a.dwg", u"  A 1 ", 0}), u"A 1 ");
  EXPECT_EQ(SheetNumber({0, u"a.dwg", u"    ", 0}), u"");
  // An ideographic space is part of the number, not fill.
  EXPECT_EQ(SheetNumber({0, u"a.dwg", u"\u3000A", 0}), u"\u3000A");
}

struct DuplicateCase {
  const char* what;
  std::vector<const char16_t*> comments;
  std::vector<bool> shared;
};

void PrintTo(const DuplicateCase& c, std::ostream* os) { *os << c.what; }

class DuplicateSheetNumbersTest : public testing::TestWithParam<DuplicateCase> {};

TEST_P(DuplicateSheetNumbersTest, MarksEveryEntryOfASharedNonEmptyNumber) {
  DwgDocList docs;
  for (const char16_t* c : GetParam().comments) docs.push_back({0, u"x.dwg", c, 0});
  EXPECT_EQ(DuplicateSheetNumbers(docs), GetParam().shared);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DuplicateSheetNumbersTest,
    testing::Values(DuplicateCase{"none", {}, {}},
                    DuplicateCase{"all different", {u"A-1", u"A-2", u"B-1"}, {false, false, false}},
                    DuplicateCase{"a pair among others", {u"A-1", u"A-2", u"A-1"}, {true, false, true}},
                    DuplicateCase{"three of one", {u"7", u"7", u"7"}, {true, true, true}},
                    // The sort fills every comment to the longest one's length.
                    DuplicateCase{"left fill ignored", {u"  12", u"12", u"1234"}, {true, true, false}},
                    DuplicateCase{"empty never shared", {u"", u"   ", u"A"}, {false, false, false}},
                    DuplicateCase{"case counts", {u"a-1", u"A-1"}, {false, false}},
                    DuplicateCase{"width counts", {u"Ａ-1", u"A-1"}, {false, false}},
                    DuplicateCase{"Japanese", {u" 意匠-1", u"意匠-1", u"意匠-2"}, {true, true, false}},
                    DuplicateCase{"trailing blank differs", {u"A-1 ", u"A-1"}, {false, false}}),
    [](const auto& info) {
      std::string name = info.param.what;
      for (auto& c : name) if (c == ' ') c = '_';
      return name;
    });

TEST(SheetListText, OneLinePerEntryInListOrderWithDuplicatesMarked) {
  // As the sort leaves them: comments filled to five units, names as the CAD program shows them.
  const auto docs = Docs({{u"A-103.dwg", u"     "},
                          {u"C:\\jobs\\J-101.dwg", u" 意匠-1"},
                          {u"A-101.dwg", u"A-101"},
                          {u"Z-999.dwg", u"A-101"},
                          {u"A-102.dwg", u"A-102"}});
  EXPECT_EQ(SheetListText(docs),
            u"\tA-103.dwg\r\n"
            u"意匠-1\tJ-101.dwg\r\n"
            u"A-101\tA-101.dwg\t重複\r\n"
            u"A-101\tZ-999.dwg\t重複\r\n"
            u"A-102\tA-102.dwg\r\n");
}

TEST(SheetListText, EmptyListGivesEmptyText) { EXPECT_EQ(SheetListText({}), u""); }

TEST(SheetListText, TabsAndLineBreaksInsideAFieldKeepTheColumns) {
  const auto docs = Docs({{u"a\tb.dwg", u"A\t1\r\n"}});
  EXPECT_EQ(SheetListText(docs), u"A 1  \ta b.dwg\r\n");
}

}  // namespace
}  // namespace sm
