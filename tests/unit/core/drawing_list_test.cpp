#include "core/drawing_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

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

// The capture before a stopped one, as the window held it: sorted (so a slot is not its
// position) with the sort's left fill, one drawing that capture had not reached (no
// thumbnail) and one whose slot lies outside the array.
EarlierCapture SortedEarlierCapture() {
  EarlierCapture earlier;
  earlier.docs = {{2, u"C.dwg", u"  7", 0x30, {u"Roof"}},
                  {0, u"A.dwg", u" 12", 0x10, {u"Site"}},
                  {1, u"B.dwg", u"   ", 0x20, {}},
                  {5, u"D.dwg", u"  1", 0x40, {u"Plan"}}};
  for (const std::uint32_t colour : {0x0Au, 0u, 0x0Cu}) {
    earlier.bitmaps.push_back(colour ? std::make_unique<Bitmap>(1, 1) : nullptr);
    if (colour) earlier.bitmaps.back()->SetPixel(0, 0, colour);
  }
  return earlier;
}

struct KeepCase {
  const char* label;
  Hwnd hnd;
  const char16_t* name;
  std::uint32_t fresh;     // the stopped capture's own thumbnail (0: none taken)
  std::uint32_t shown;     // the thumbnail's pixel afterwards (0: no thumbnail)
  const char16_t* comment;
  std::vector<WString> fields;
  bool kept;
};

class KeepEarlierCaptureTable : public ::testing::TestWithParam<KeepCase> {};

// One drawing of the stopped capture, its sheet number and fields as that capture left them.
TEST_P(KeepEarlierCaptureTable, TakesTheEarlierValuesOnlyForTheSameDrawingLeftWithoutAThumbnail) {
  const KeepCase& k = GetParam();
  DwgDocList docs{{0, k.name, k.fresh ? u"9" : u"", k.hnd, {}}};
  DwgBitmapList bitmaps(1);
  if (k.fresh) {
    bitmaps[0] = std::make_unique<Bitmap>(1, 1);
    bitmaps[0]->SetPixel(0, 0, k.fresh);
  }
  const std::vector<Hwnd> kept = KeepEarlierCapture(docs, bitmaps, SortedEarlierCapture());
  EXPECT_EQ(kept, k.kept ? std::vector<Hwnd>{k.hnd} : std::vector<Hwnd>{});
  const Bitmap* shown = ThumbnailOf(docs, bitmaps, 0);
  EXPECT_EQ(shown ? shown->Pixel(0, 0) : 0u, k.shown);
  EXPECT_EQ(docs[0].Comment, k.comment);
  EXPECT_EQ(docs[0].Fields, k.fields);
}

INSTANTIATE_TEST_SUITE_P(
    Drawings, KeepEarlierCaptureTable,
    ::testing::Values(KeepCase{"SameWindowAndCaption", 0x30, u"C.dwg", 0, 0x0C, u"7", {u"Roof"}, true},
                      KeepCase{"SlotIsNotThePosition", 0x10, u"A.dwg", 0, 0x0A, u"12", {u"Site"}, true},
                      KeepCase{"TakenByThisCapture", 0x30, u"C.dwg", 0xF0, 0xF0, u"9", {}, false},
                      KeepCase{"ClosedAndOpenedAgain", 0x31, u"C.dwg", 0, 0, u"", {}, false},
                      KeepCase{"SavedUnderAnotherName", 0x30, u"C-R.dwg", 0, 0, u"", {}, false},
                      KeepCase{"EarlierWithoutThumbnail", 0x20, u"B.dwg", 0, 0, u"", {}, false},
                      KeepCase{"EarlierSlotOutsideTheArray", 0x40, u"D.dwg", 0, 0, u"", {}, false},
                      KeepCase{"UnknownBefore", 0x50, u"E.dwg", 0, 0, u"", {}, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(KeepEarlierCapture, StopBeforeAnyDrawingGivesEveryThumbnailBack) {
  DwgDocList docs{{0, u"a.dwg", u"", 1, {}}, {1, u"b.dwg", u"", 2, {}}};
  DwgBitmapList bitmaps;
  for (int i = 0; i < 2; ++i) bitmaps.push_back(std::make_unique<Bitmap>(1, 1));
  const Bitmap* first = bitmaps[0].get();
  docs[1].Comment = u" 7";
  EarlierCapture earlier = SetAside(docs, bitmaps);
  // Set aside: the list is shown as it was, without thumbnails.
  ASSERT_EQ(bitmaps.size(), 2u);
  EXPECT_EQ(bitmaps[0], nullptr);
  EXPECT_EQ(bitmaps[1], nullptr);
  // The next capture lists the same drawings in another order and takes no thumbnail.
  DwgDocList now{{0, u"b.dwg", u"", 2, {}}, {1, u"a.dwg", u"", 1, {}}};
  DwgBitmapList none(2);
  EXPECT_EQ(KeepEarlierCapture(now, none, std::move(earlier)), (std::vector<Hwnd>{2, 1}));
  EXPECT_EQ(ThumbnailOf(now, none, 1), first);
  EXPECT_EQ(now[0].Comment, u"7");
}

}  // namespace
}  // namespace sm
