#include "core/window_tests.h"

#include <gtest/gtest.h>

namespace sm {
namespace {

bool Ordinal(WStringView a, WStringView b) { return a == b; }

struct TitleClassCase {
  const char16_t* title;
  const char16_t* cls;
  bool mainFrame;
  bool textWindow;
};

class TitleClassTable : public ::testing::TestWithParam<TitleClassCase> {};

TEST_P(TitleClassTable, BothTests) {
  const auto& c = GetParam();
  EXPECT_EQ(IsAcadMainFrame(c.title, c.cls), c.mainFrame) << ToUtf8(c.title) << " / " << ToUtf8(c.cls);
  EXPECT_EQ(IsAcadTextWindow(c.title, c.cls, 7, 7, Ordinal), c.textWindow)
      << ToUtf8(c.title) << " / " << ToUtf8(c.cls);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, TitleClassTable,
    ::testing::Values(
        TitleClassCase{u"AutoCAD 2015 - [A-101.dwg]", u"Afx:00400000:8:00010003:00000000:01E10B59", true, false},
        TitleClassCase{u"AutoCAD 2015 - [A-101.dwg]", u"AfxMDIFrame140u", true, false},
        TitleClassCase{u"autocad 2015 - [A-101.dwg]", u"AfxMDIFrame140u", false, false},
        TitleClassCase{u"AutoCAD", u"AfxMDIFrame140u", false, false},
        TitleClassCase{u"AutoCAD テキスト ウィンドウ - A-101.dwg", u"Afx:00400000:b:00010003:00000006:00000000", false, true},
        TitleClassCase{u"DWG TrueView テキスト ウィンドウ", u"Afx:00400000:b:00010003:00000006:00000000", false, true},
        TitleClassCase{u"AutoCAD ", u"AfxMDIFrame140u", true, false},
        TitleClassCase{u"Autodesk DWG", u"Afx:1:8:", true, false},
        TitleClassCase{u"DWG TrueView 2015", u"Afx:8:", true, false},  // ":8:" may share the colon of "Afx:"
        // The English CAD program, and TrueView in both languages.
        TitleClassCase{u"AutoCAD Text Window - A-101.dwg", u"Afx:00400000:b:0", false, true},
        TitleClassCase{u"DWG TrueView Text Window", u"Afx:00400000:b:00010003:00000006:00000000", false, true},
        TitleClassCase{u"DWG TrueView Text Window - A-101.dwg", u"AfxMDIFrame140u", true, false},
        TitleClassCase{u"Autodesk Text Window", u"Afx:00400000:b:0", false, true},
        TitleClassCase{u"DWG TrueView テキスト ウィンドウ - A-101.dwg", u"Afx:00400000:b:0", false, true},
        // The words must be as the CAD program writes them.
        TitleClassCase{u"AutoCAD text window - A-101.dwg", u"Afx:00400000:b:0", false, false},
        TitleClassCase{u"AutoCAD TextWindow - A-101.dwg", u"Afx:00400000:b:0", false, false},
        TitleClassCase{u"AutoCAD Text Window - A-101.dwg", u"Afx:00400000:8:0", true, false},  // a frame's class
        TitleClassCase{u"Text Window - A-101.dwg", u"Afx:00400000:b:0", false, false},          // no prefix
        // A third language still finds nothing.
        TitleClassCase{u"AutoCAD Textfenster - A-101.dwg", u"Afx:00400000:b:0", false, false},
        TitleClassCase{u"DWG TrueView Fenêtre de texte", u"Afx:00400000:b:0", false, false},
        TitleClassCase{u"AutoCAD テキスト　ウィンドウ", u"Afx:00400000:b:0", false, false},  // ideographic blank
        TitleClassCase{u"", u"AfxMDIFrame140u", false, false},
        TitleClassCase{u"AutoCAD 2015", u"xAfx:8:", false, false}));

TEST(TextWindowTest, OtherProcessFailsAndThePrefixUsesTheLocaleComparison) {
  const WString cls = u"Afx:0:b:0";
  for (const WString title : {u"AutoCAD テキスト ウィンドウ", u"AutoCAD Text Window"}) {
    EXPECT_FALSE(IsAcadTextWindow(title, cls, 8, 7, Ordinal)) << ToUtf8(title);
  }
  int calls = 0;
  auto caseBlind = [&](WStringView a, WStringView b) {
    ++calls;
    return UpperAscii(a) == UpperAscii(b);
  };
  EXPECT_TRUE(IsAcadTextWindow(u"AUTOCAD テキスト ウィンドウ", cls, 7, 7, caseBlind));
  EXPECT_GT(calls, 0);
  // A title shorter than a prefix never reaches the comparison for that prefix.
  EXPECT_FALSE(IsAcadTextWindow(u"Auto", cls, 7, 7, [](WStringView a, WStringView b) {
    EXPECT_EQ(a.size(), b.size());
    return true;
  }));
}

TEST(ClassTests, MdiClientAndView) {
  EXPECT_TRUE(IsMdiClientClass(u"MDIClient"));
  EXPECT_FALSE(IsMdiClientClass(u"mdiclient"));
  EXPECT_FALSE(IsMdiClientClass(u"MDIClient2"));
  EXPECT_TRUE(IsViewClass(u"Afx:00400000:28:00010003:00000000:00000000"));
  EXPECT_TRUE(IsViewClass(u"Afx::28:"));
  EXPECT_FALSE(IsViewClass(u"Afx:00400000:8:0"));
  EXPECT_FALSE(IsViewClass(u"afx::28:"));
  EXPECT_FALSE(IsViewClass(u"X:28:Afx:"));
}

struct CaptionCase {
  const char16_t* caption;
  bool qualifies;
};

class CaptionTable : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(CaptionTable, QualifiesOnlyDrawingCaptions) {
  EXPECT_EQ(IsDrawingCaption(GetParam().caption), GetParam().qualifies) << ToUtf8(GetParam().caption);
}

INSTANTIATE_TEST_SUITE_P(Examples, CaptionTable,
                         ::testing::Values(CaptionCase{u"PLAN.dwg", true}, CaptionCase{u"a.dwg", true},
                                           CaptionCase{u"C:\\jobs\\plan.DWG [read only]", true},
                                           CaptionCase{u".dwg", false}, CaptionCase{u".dwg.dwg", false},
                                           CaptionCase{u"Drawing1.dwg", false},
                                           CaptionCase{u"ShopDrawings-A.dwg", false},
                                           CaptionCase{u"plan.dxf", false}, CaptionCase{u"平面図.dwg", true},
                                           CaptionCase{u"", false}));

}  // namespace
}  // namespace sm
