#include "core/form_fields.h"

#include <gtest/gtest.h>

namespace sm {
namespace {

TEST(TakeOverActivePair, PageVariantWinsAndIncompleteVariantsChangeNothing) {
  FormFields f;
  f.BlkName1 = u"B1"; f.AttName1 = u"A1"; f.BlkName2 = u"B2"; f.AttName2 = u"A2";
  f.AttFlag1 = true; f.AttFlag2 = true;
  TakeOverActivePair(f);
  EXPECT_EQ(f.BlkName, u"B2");
  EXPECT_EQ(f.AttName, u"A2");

  FormFields g;
  g.AttFlag1 = false; g.AttFlag2 = true; g.BlkName2 = u"PAGE"; g.AttName2 = u"";
  TakeOverActivePair(g);
  EXPECT_EQ(g.BlkName, u"TITLE");
  EXPECT_EQ(g.AttName, u"ZSHEET");
}

}  // namespace
}  // namespace sm
