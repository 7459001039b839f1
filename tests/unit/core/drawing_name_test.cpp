#include "core/drawing_name.h"

#include <gtest/gtest.h>

namespace sm {
namespace {

struct NameCase {
  const char* label;
  const char16_t* dwgName;
  const char16_t* caption;
  bool matches;
};

class DwgNameTable : public ::testing::TestWithParam<NameCase> {};

TEST_P(DwgNameTable, NamesTheCaptionedDrawingOnlyWhenItsFileNameIsTheCaptions) {
  const NameCase& c = GetParam();
  EXPECT_EQ(DwgNameMatchesCaption(c.dwgName, c.caption), c.matches)
      << ToUtf8(c.dwgName) << " / " << ToUtf8(c.caption);
}

INSTANTIATE_TEST_SUITE_P(
    Names, DwgNameTable,
    ::testing::Values(
        NameCase{"Same", u"A-101.dwg", u"A-101.dwg", true},
        NameCase{"LetterCase", u"a-101.DWG", u"A-101.dwg", true},
        NameCase{"NonAsciiLetterCase", u"plan-é.dwg", u"PLAN-É.DWG", true},
        NameCase{"CyrillicAndGreekCase", u"план-ω.dwg", u"ПЛАН-Ω.dwg", true},
        NameCase{"FullWidthLetterCase", u"ａ-101.dwg", u"Ａ-101.dwg", true},
        NameCase{"Japanese", u"平面図.dwg", u"平面図.dwg", true},
        // Opened from a DXF file, shown with a drawing's caption.
        NameCase{"OpenedFromADxf", u"A-101.dxf", u"A-101.dwg", true},
        NameCase{"CaptionShowsThePath", u"A-101.dwg", u"C:\\図面 (2024)\\A-101.dwg", true},
        NameCase{"CaptionBlanksAround", u"A-101.dwg", u" A-101.dwg ", true},
        // The drawing before, its activation not taken yet.
        NameCase{"AnotherDrawing", u"A-102.dwg", u"A-101.dwg", false},
        NameCase{"AnotherDrawingOpenedFromADxf", u"A-102.dxf", u"A-101.dwg", false},
        NameCase{"OneMoreCharacter", u"A-1011.dwg", u"A-101.dwg", false},
        NameCase{"AnotherDotInTheName", u"A-101.1.dwg", u"A-101.dwg", false},
        // Windows folds no width and no accents in file names.
        NameCase{"FullWidthIsAnotherLetter", u"Ａ-101.dwg", u"A-101.dwg", false},
        NameCase{"AccentIsAnotherLetter", u"plan-e.dwg", u"plan-é.dwg", false},
        NameCase{"NoAnswer", u"", u"A-101.dwg", false},
        NameCase{"NoCaption", u"A-101.dwg", u"", false},
        NameCase{"CaptionEndsInASeparator", u"A-101.dwg", u"C:\\plans\\", false}),
    [](const auto& info) { return info.param.label; });

TEST(SameFileName, UpperCasesEachUnitOnItsOwn) {
  EXPECT_TRUE(SameFileName(u"ÿ", u"Ÿ"));
  EXPECT_TRUE(SameFileName(u"ĳ", u"Ĳ"));
  EXPECT_TRUE(SameFileName(u"ž", u"Ž"));
  EXPECT_TRUE(SameFileName(u"ς", u"Σ"));
  EXPECT_TRUE(SameFileName(u"ё", u"Ё"));
  EXPECT_FALSE(SameFileName(u"ß", u"SS"));  // no expansion, unit for unit
  EXPECT_FALSE(SameFileName(u"ı", u"I"));   // the dotless i has no capital in the table
  EXPECT_FALSE(SameFileName(u"÷", u"×"));   // signs, not letters
  EXPECT_FALSE(SameFileName(u"a", u"ab"));
}

}  // namespace
}  // namespace sm
