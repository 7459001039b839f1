#include "core/number_caption.h"

#include <gtest/gtest.h>

#include <vector>

namespace sm {
namespace {

FormFields SheetNumber() { return FormFields{}; }

FormFields PageNumber() {
  FormFields f;
  f.AttFlag1 = false;
  f.AttFlag2 = true;
  return f;
}

TEST(NumberCaptionFor, NamesTheVariantThatACaptureReads) {
  EXPECT_EQ(NumberCaptionFor(SheetNumber()), u"シート番号");
  EXPECT_EQ(NumberCaptionFor(PageNumber()), u"ページ番号");
  FormFields both = PageNumber();
  both.AttFlag1 = true;  // the page-number variant wins, as when the pair is taken over
  EXPECT_EQ(NumberCaptionFor(both), u"ページ番号");
  FormFields incomplete = PageNumber();
  incomplete.AttName2.clear();  // an incomplete variant is not taken over
  EXPECT_EQ(NumberCaptionFor(incomplete), u"シート番号");
}

// A run of captures and switches in the settings; after each step the header.
struct Step {
  enum Kind { Capture, Switch } kind;
  bool pageNumber;
  const char16_t* header;
};

struct HeaderCase {
  const char* label;
  std::vector<Step> steps;
};

class HeaderAcrossSwitches : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderAcrossSwitches, NamesTheAttributeTheValuesWereReadWith) {
  ListNumberCaption caption;
  FormFields now = SheetNumber();
  int i = 0;
  for (const Step& step : GetParam().steps) {
    now = step.pageNumber ? PageNumber() : SheetNumber();
    if (step.kind == Step::Capture) caption.CaptureRead(now);
    EXPECT_EQ(caption.Caption(now), step.header) << GetParam().label << ", step " << i;
    ++i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderAcrossSwitches,
    ::testing::Values(
        HeaderCase{"switch after a capture keeps the old header",
                   {{Step::Capture, false, u"シート番号"}, {Step::Switch, true, u"シート番号"}}},
        HeaderCase{"the next capture reads the new attribute",
                   {{Step::Capture, false, u"シート番号"}, {Step::Switch, true, u"シート番号"},
                    {Step::Capture, true, u"ページ番号"}, {Step::Switch, false, u"ページ番号"}}},
        HeaderCase{"before any capture the chosen attribute",
                   {{Step::Switch, true, u"ページ番号"}, {Step::Switch, false, u"シート番号"}}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace sm
