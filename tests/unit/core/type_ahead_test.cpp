#include "core/type_ahead.h"

#include <gtest/gtest.h>

#include <string>

namespace sm {
namespace {

// As the sort leaves them: comments left-filled to a common length.
DwgDocList SortedSheets() {
  return {{0, u"A-103.dwg", u"     ", 0, {}},   // 0: no sheet number
          {1, u"J-101.dwg", u" 意匠-1", 0, {}},  // 1
          {2, u"a-101.dwg", u"A-101", 0, {}},    // 2
          {3, u"plan.dwg", u"A-102", 0, {}},     // 3
          {4, u"図面1.dwg", u"B-1", 0, {}}};     // 4
}

TEST(FoldForTypeAhead, FoldsFullWidthAsciiIdeographicSpaceAndCase) {
  EXPECT_EQ(FoldForTypeAhead(u"ａ－１"), u"A-1");
  EXPECT_EQ(FoldForTypeAhead(u"！～Ｚｚ０９"), u"!~ZZ09");
  EXPECT_EQ(FoldForTypeAhead(u"a\u3000b"), u"A B");
  // Outside the full-width ASCII block: kept (half-width katakana, the yen sign, kanji).
  EXPECT_EQ(FoldForTypeAhead(u"ｱ\uFFE5意匠\uFF00\uFF5F"), u"ｱ\uFFE5意匠\uFF00\uFF5F");
}

struct TypeCase {
  const char* what;
  std::u16string typed;  // all within one second
  std::int64_t current;
  std::int64_t expected;
};

void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.what; }

class TypeAheadTable : public testing::TestWithParam<TypeCase> {};

TEST_P(TypeAheadTable, SelectsTheDrawing) {
  const auto docs = SortedSheets();
  TypeAhead typeAhead;
  std::int64_t current = GetParam().current;
  std::uint32_t t = 5000;
  for (char16_t c : GetParam().typed) {
    const std::int64_t found = typeAhead.Type(c, t, docs, current);
    if (found >= 0) current = found;
    t += 200;
  }
  EXPECT_EQ(current, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TypeAheadTable,
    testing::Values(
        TypeCase{"sheet number ignoring the fill", u"A-102", 0, 3},
        TypeCase{"lower case finds upper case", u"a-102", 0, 3},
        TypeCase{"file name ignoring case", u"PLAN", 0, 3},
        TypeCase{"full width finds half width", u"ａ－１０２", 0, 3},
        TypeCase{"full width lower case", u"ｂ－１", 0, 4},
        TypeCase{"Japanese sheet number", u"意匠", 0, 1},
        TypeCase{"Japanese file name", u"図面", 0, 4},
        TypeCase{"no match keeps the selection", u"X", 2, 2},
        TypeCase{"a longer prefix without match keeps the last match", u"A-10X", 0, 2},
        TypeCase{"first character searches after the current one", u"a", 2, 3},
        TypeCase{"wraps around past the end", u"a", 3, 0},
        TypeCase{"the current drawing itself comes last", u"B", 4, 4},
        TypeCase{"a longer prefix keeps a current drawing that still matches", u"A-10", 1, 2},
        TypeCase{"a longer prefix moves on when the current stops matching", u"A-103", 2, 0},
        TypeCase{"the same key again cycles through its drawings", u"aa", 0, 3},
        TypeCase{"the same key cycles round past the end", u"aaa", 0, 0},
        TypeCase{"no current drawing starts at the first", u"a", -1, 0},
        TypeCase{"a current drawing past the list starts at the first", u"a", 9, 0},
        TypeCase{"control characters are not typed", u"\r\x1b\b", 1, 1}),
    [](const auto& info) {
      std::string name = info.param.what;
      for (auto& c : name) if (c == ' ') c = '_';
      return name;
    });

TEST(TypeAhead, APauseOfASecondStartsANewPrefix) {
  const auto docs = SortedSheets();
  TypeAhead typeAhead;
  EXPECT_EQ(typeAhead.Type(u'p', 1000, docs, 0), 3);
  EXPECT_EQ(typeAhead.Type(u'l', 1999, docs, 3), 3);  // 999 ms: still "PL"
  EXPECT_EQ(typeAhead.Type(u'b', 2999, docs, 3), 4);  // 1000 ms: a new prefix "B"
}

TEST(TypeAhead, TheMessageClockMayWrapAround) {
  const auto docs = SortedSheets();
  TypeAhead typeAhead;
  EXPECT_EQ(typeAhead.Type(u'a', 0xFFFFFF00u, docs, 0), 2);
  EXPECT_EQ(typeAhead.Type(u'-', 0x00000010u, docs, 2), 2);  // 272 ms later, across zero
  EXPECT_EQ(typeAhead.Type(u'p', 0x00001000u, docs, 2), 3);  // over a second later
}

TEST(TypeAhead, AnEmptyListMatchesNothing) {
  TypeAhead typeAhead;
  EXPECT_EQ(typeAhead.Type(u'a', 0, {}, 0), -1);
  EXPECT_EQ(typeAhead.Type(u'a', 0, {}, -1), -1);
}

}  // namespace
}  // namespace sm
