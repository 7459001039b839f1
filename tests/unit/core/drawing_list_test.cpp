#include "core/drawing_list.h"

#include <gtest/gtest.h>

#include "support/drawing_docs.h"

namespace sm {
namespace {

using fake::Docs;

TEST(SortDwgDocs, LeftFillsCommentsToOneWidthAndSortsByCommentThenName) {
  auto docs = Docs({{u"b.dwg", u"12"}, {u"a.dwg", u"3"}, {u"c.dwg", u""}});
  SortDwgDocs(docs);
  ASSERT_EQ(docs.size(), 3u);
  EXPECT_EQ(docs[0].Name, u"c.dwg");
  EXPECT_EQ(docs[0].Index, 2);
  EXPECT_EQ(docs[0].Comment, u"  ");
  EXPECT_EQ(docs[1].Name, u"a.dwg");
  EXPECT_EQ(docs[1].Comment, u" 3");
  EXPECT_EQ(docs[2].Name, u"b.dwg");
  EXPECT_EQ(docs[2].Index, 0);
  EXPECT_EQ(docs[2].Comment, u"12");
}

TEST(SortDwgDocs, EqualKeysComeOutReversedAsTheExchangeSortLeavesThem) {
  auto docs = Docs({{u"x", u"B"}, {u"x", u"B"}, {u"x", u"A"}});
  SortDwgDocs(docs);
  EXPECT_EQ(docs[0].Index, 2);
  EXPECT_EQ(docs[1].Index, 1);
  EXPECT_EQ(docs[2].Index, 0);
}

TEST(SortDwgDocs, EmptyAndSingleListsAreLeftAlone) {
  DwgDocList none;
  SortDwgDocs(none);
  EXPECT_TRUE(none.empty());
  auto one = Docs({{u"a.dwg", u"7"}});
  SortDwgDocs(one);
  EXPECT_EQ(one[0].Comment, u"7");
}

struct SortCase {
  const char* label;
  std::vector<std::pair<const char16_t*, const char16_t*>> in;  // name, comment
  std::vector<const char16_t*> names;                          // expected order
  std::vector<const char16_t*> comments;                       // expected comments
};

class SortTable : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortTable, Orders) {
  const auto& c = GetParam();
  DwgDocList docs;
  int i = 0;
  for (auto& [n, m] : c.in) docs.push_back({i++, n, m, 0, {}});
  SortDwgDocs(docs);
  ASSERT_EQ(docs.size(), c.names.size());
  for (std::size_t k = 0; k < docs.size(); ++k) {
    EXPECT_EQ(docs[k].Name, c.names[k]) << c.label << " at " << k;
    EXPECT_EQ(docs[k].Comment, c.comments[k]) << c.label << " at " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SortTable,
    ::testing::Values(
        SortCase{"all empty: by name, nothing filled",
                 {{u"c.dwg", u""}, {u"A.dwg", u""}, {u"b.dwg", u""}},
                 {u"A.dwg", u"b.dwg", u"c.dwg"},
                 {u"", u"", u""}},
        SortCase{"numbers of different length sort by value",
                 {{u"p10", u"10"}, {u"p9", u"9"}, {u"none", u""}},
                 {u"none", u"p9", u"p10"},
                 {u"  ", u" 9", u"10"}},
        SortCase{"no case folding: B before a",
                 {{u"x", u"a"}, {u"y", u"B"}},
                 {u"y", u"x"},
                 {u"B", u"a"}},
        SortCase{"short comment is filled and sorts first",
                 {{u"x", u"10"}, {u"y", u"a"}},
                 {u"y", u"x"},
                 {u" a", u"10"}},
        SortCase{"equal comments fall back to the name",
                 {{u"z.dwg", u"A-1"}, {u"m.dwg", u"A-1"}},
                 {u"m.dwg", u"z.dwg"},
                 {u"A-1", u"A-1"}},
        SortCase{"ordinal: units above 0x7F after ASCII",
                 {{u"j", u"\u5E73"}, {u"a", u"Z"}},
                 {u"a", u"j"},
                 {u"Z", u"\u5E73"}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Thumbnails, IndexOutsideOrEmptySlotMeansNoThumbnail) {
  DwgDocList docs{{0, u"a", u"", 0, {}}, {5, u"b", u"", 0, {}}, {1, u"c", u"", 0, {}}, {-1, u"d", u"", 0, {}}};
  DwgBitmapList bitmaps;
  bitmaps.push_back(std::make_unique<Bitmap>(2, 2));
  bitmaps.push_back(nullptr);
  EXPECT_NE(ThumbnailOf(docs, bitmaps, 0), nullptr);
  EXPECT_EQ(ThumbnailOf(docs, bitmaps, 1), nullptr);
  EXPECT_EQ(ThumbnailOf(docs, bitmaps, 2), nullptr);
  EXPECT_EQ(ThumbnailOf(docs, bitmaps, 3), nullptr);
  EXPECT_EQ(ThumbnailOf(docs, bitmaps, 4), nullptr);
}

}  // namespace
}  // namespace sm
