#include "core/sheet_list_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/sheet_list.h"
#include "support/drawing_docs.h"

namespace sm {
namespace {

using fake::Docs;

std::string Utf8(WStringView text) { return ToUtf8(text); }

struct FoldCase {
  const char16_t* number;
  const char16_t* folded;
};

class FoldSheetNumberTest : public testing::TestWithParam<FoldCase> {};

TEST_P(FoldSheetNumberTest, FoldsWidthCaseBlanksAndInvisibleCharacters) {
  EXPECT_EQ(FoldSheetNumber(GetParam().number), GetParam().folded) << Utf8(GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FoldSheetNumberTest,
    testing::Values(FoldCase{u"A-101", u"A-101"}, FoldCase{u"a-101", u"A-101"}, FoldCase{u"Ａ－１０１", u"A-101"},
                    FoldCase{u"ａｄ１０１", u"AD101"}, FoldCase{u" \u3000A-1\u3000 ", u"A-1"},
                    FoldCase{u"A 1", u"A 1"}, FoldCase{u"A\u200B-\u200C1\u200D", u"A-1"},
                    FoldCase{u"\uFEFFA-1", u"A-1"}, FoldCase{u"A\u00AD1", u"A1"}, FoldCase{u"A\t-1\r\n", u"A-1"},
                    FoldCase{u"意匠-1", u"意匠-1"}, FoldCase{u"", u""}, FoldCase{u"\u200B \u3000", u""}));

// Pairs in natural order: first before second.
struct OrderCase {
  const char16_t* first;
  const char16_t* second;
};

class CompareNaturallyTest : public testing::TestWithParam<OrderCase> {};

TEST_P(CompareNaturallyTest, FirstComesBeforeSecond) {
  const WString a = FoldSheetNumber(GetParam().first), b = FoldSheetNumber(GetParam().second);
  EXPECT_LT(CompareNaturally(a, b), 0) << Utf8(a) << " / " << Utf8(b);
  EXPECT_GT(CompareNaturally(b, a), 0) << Utf8(b) << " / " << Utf8(a);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CompareNaturallyTest,
    testing::Values(OrderCase{u"A-2", u"A-10"}, OrderCase{u"A-9", u"A-10"}, OrderCase{u"A-090", u"A-200"},
                    OrderCase{u"A-1", u"A-001"}, OrderCase{u"A1.1", u"A1.01"}, OrderCase{u"A1.01", u"A1.2"},
                    OrderCase{u"A1.2", u"A10.01"}, OrderCase{u"A-10", u"A10.01"}, OrderCase{u"B-2", u"B-10"},
                    OrderCase{u"A-10", u"B-2"}, OrderCase{u"Ａ－２", u"a-10"}, OrderCase{u"a-2", u"A-3"},
                    OrderCase{u"A", u"A-1"}, OrderCase{u"A-1", u"A-B"}, OrderCase{u"A101", u"AB101"},
                    OrderCase{u"1", u"A"}, OrderCase{u"S-1", u"意匠-1"}, OrderCase{u"意匠-1", u"意匠-2"},
                    OrderCase{u"X-99999999999999999999", u"X-100000000000000000000"},
                    OrderCase{u"A-101-2", u"A-101-10"}, OrderCase{u"A-101", u"A-101A"}));

TEST(CompareNaturally, SeparatorsOnlySeparate) {
  for (const char16_t* other : {u"A 101", u"A.101", u"A_101", u"A101", u"A--101", u"A-101-"}) {
    EXPECT_EQ(CompareNaturally(u"A-101", other), 0) << Utf8(other);
  }
  EXPECT_EQ(CompareNaturally(u"", u""), 0);
  EXPECT_LT(CompareNaturally(u"", u"A"), 0);
}

std::vector<WString> NamesOf(const DwgDocList& docs) {
  std::vector<WString> names;
  for (const auto& d : docs) names.push_back(d.Name);
  return names;
}

std::vector<WString> CommentsOf(const DwgDocList& docs) {
  std::vector<WString> comments;
  for (const auto& d : docs) comments.push_back(d.Comment);
  return comments;
}

// Every rotation of the input gives the same order.
void ExpectOrder(DwgDocList docs, SheetSortMode mode, const std::vector<WString>& names) {
  for (std::size_t r = 0; r < docs.size(); ++r) {
    DwgDocList turned = docs;
    std::rotate(turned.begin(), turned.begin() + static_cast<std::ptrdiff_t>(r), turned.end());
    SortDwgDocs(turned, mode, kDefaultDisciplineOrder);
    EXPECT_EQ(NamesOf(turned), names) << "rotation " << r;
  }
}

TEST(SortDwgDocs, NaturalOrderOfARealSheetList) {
  const auto docs = Docs({{u"a10.dwg", u"a-10"},
                          {u"x.dwg", u""},
                          {u"a2.dwg", u"Ａ－２"},
                          {u"b.dwg", u"A-090"},
                          {u"c.dwg", u"A-200"},
                          {u"d.dwg", u"A1.01"},
                          {u"e.dwg", u"A1.1"},
                          {u"f.dwg", u"A10.01"},
                          {u"g.dwg", u"\u200B"},
                          {u"s2.dwg", u"S-2"},
                          {u"s10.dwg", u"S-10"}});
  ExpectOrder(docs, SheetSortMode::Natural,
              {u"e.dwg", u"d.dwg", u"a2.dwg", u"a10.dwg", u"f.dwg", u"b.dwg", u"c.dwg", u"s2.dwg", u"s10.dwg",
               // Without a sheet number, last, by file name.
               u"g.dwg", u"x.dwg"});
}

TEST(SortDwgDocs, TiesGoByFileNameInNaturalOrder) {
  const auto docs = Docs({{u"sheet10.dwg", u"A-1"}, {u"sheet2.dwg", u"A-1"}, {u"Sheet3.dwg", u"a-1"},
                          {u"y.dwg", u""}, {u"x10.dwg", u" "}, {u"x9.dwg", u""}});
  ExpectOrder(docs, SheetSortMode::Natural,
              {u"sheet2.dwg", u"Sheet3.dwg", u"sheet10.dwg", u"x9.dwg", u"x10.dwg", u"y.dwg"});
}

TEST(SortDwgDocs, DisciplineOrderOfARealSheetList) {
  const auto docs = Docs({{u"a101.dwg", u"A-101"},   {u"ad101.dwg", u"AD101"}, {u"ae101.dwg", u"AE-101"},
                          {u"s101.dwg", u"S-101"},   {u"s102.dwg", u"s-102"},  {u"g001.dwg", u"G-001"},
                          {u"g002.dwg", u"Ｇ－００２"}, {u"c101.dwg", u"C-101"},  {u"m101.dwg", u"M-101"},
                          {u"e101.dwg", u"E-101"},   {u"k101.dwg", u"K-101"},  {u"j1.dwg", u"J-1"},
                          {u"jp.dwg", u"意匠-1"},    {u"n.dwg", u"101"},       {u"none.dwg", u""},
                          {u"a2.dwg", u"A-2"},       {u"a1x.dwg", u"A1.01"},   {u"ga.dwg", u"GA-1"}});
  ExpectOrder(docs, SheetSortMode::Discipline,
              {u"g001.dwg", u"g002.dwg", u"ga.dwg",  // G first; a second letter after none
               u"c101.dwg", u"s101.dwg", u"s102.dwg",
               u"a1x.dwg", u"a2.dwg", u"a101.dwg", u"ad101.dwg", u"ae101.dwg",  // A: no second letter first
               u"m101.dwg", u"e101.dwg",
               u"j1.dwg", u"k101.dwg",  // letters not in the list, alphabetically
               u"n.dwg", u"jp.dwg",     // no letter, in natural order
               u"none.dwg"});
}

TEST(SortDwgDocs, DisciplineOrderFollowsTheSetting) {
  auto docs = Docs({{u"a.dwg", u"A-1"}, {u"s.dwg", u"S-1"}, {u"g.dwg", u"G-1"}, {u"b.dwg", u"B-1"}});
  SortDwgDocs(docs, SheetSortMode::Discipline, u" s , ａ,XX,,1");
  EXPECT_EQ(NamesOf(docs), (std::vector<WString>{u"s.dwg", u"a.dwg", u"b.dwg", u"g.dwg"}));
  SortDwgDocs(docs, SheetSortMode::Discipline, u"");
  EXPECT_EQ(NamesOf(docs), (std::vector<WString>{u"a.dwg", u"b.dwg", u"g.dwg", u"s.dwg"}));
}

TEST(ParseDisciplineOrder, KeepsSingleLettersOnce) {
  EXPECT_EQ(ParseDisciplineOrder(kDefaultDisciplineOrder), u"GHVBCLSAIQFPDMEWTRXZO");
  EXPECT_EQ(ParseDisciplineOrder(u" a, Ｂ ,CD,,a,1,意"), u"AB");
}

TEST(SortDwgDocs, TextModeIsTheFilledSortAndTheOthersDropTheFill) {
  const auto docs = Docs({{u"B-2.dwg", u"B-2"}, {u"A-10.dwg", u"A-10"}, {u"none.dwg", u""}});
  DwgDocList filled = docs, text = docs;
  SortDwgDocs(filled);
  SortDwgDocs(text, SheetSortMode::Text, kDefaultDisciplineOrder);
  EXPECT_EQ(NamesOf(text), NamesOf(filled));
  EXPECT_EQ(CommentsOf(text), CommentsOf(filled));
  EXPECT_EQ(NamesOf(text), (std::vector<WString>{u"none.dwg", u"B-2.dwg", u"A-10.dwg"}));
  // Switching to natural order takes the fill away again; back to text order puts it back.
  SortDwgDocs(text, SheetSortMode::Natural, kDefaultDisciplineOrder);
  EXPECT_EQ(CommentsOf(text), (std::vector<WString>{u"A-10", u"B-2", u""}));
  SortDwgDocs(text, SheetSortMode::Text, kDefaultDisciplineOrder);
  EXPECT_EQ(CommentsOf(text), CommentsOf(filled));
  EXPECT_EQ(NamesOf(text), NamesOf(filled));
}

TEST(SortDwgDocs, KeepsEachDrawingsThumbnailFieldsAndWindow) {
  auto docs = Docs({{u"b.dwg", u"A-10"}, {u"a.dwg", u"A-2"}});
  docs[0].Hnd = 77;
  docs[0].Fields = {u"T"};
  SortDwgDocs(docs, SheetSortMode::Natural, kDefaultDisciplineOrder);
  EXPECT_EQ(docs[1].Name, u"b.dwg");
  EXPECT_EQ(docs[1].Index, 0);
  EXPECT_EQ(docs[1].Hnd, 77u);
  EXPECT_EQ(docs[1].Fields, std::vector<WString>{u"T"});
}

}  // namespace
}  // namespace sm
