#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/dxf_scan.h"
#include "core/dxf_test_source.h"
#include "support/block_attribute_scan.h"
#include "support/title_block_dxf.h"

namespace sm {
namespace {

using fake::TitleBlockDxf;

struct FieldsCase {
  const char* what;
  std::string file;
  std::vector<WString> extraTags;
  WString sheetNumber;
  std::vector<WString> extras;
};

void PrintTo(const FieldsCase& c, std::ostream* os) { *os << c.what; }

const std::vector<WString> kTitleAndRev = {u"ZTITLE", u"ZREV"};

std::vector<FieldsCase> Cases() {
  return {
      {"tags in the order of the setting",
       TitleBlockDxf().Insert("TITLE", {{"ZSHEET", "A-101"}, {"ZTITLE", "PLAN"}, {"ZREV", "3"}}).Text(),
       kTitleAndRev, u"A-101", {u"PLAN", u"3"}},
      {"tags in another order, before and after the sheet number",
       TitleBlockDxf().Insert("TITLE", {{"ZREV", "3"}, {"ZSHEET", "A-101"}, {"ZTITLE", "PLAN"}}).Text(),
       kTitleAndRev, u"A-101", {u"PLAN", u"3"}},
      {"a tag the reference lacks is empty",
       TitleBlockDxf().Insert("TITLE", {{"ZSHEET", "A-101"}, {"ZREV", "3"}}).Text(), kTitleAndRev, u"A-101",
       {u"", u"3"}},
      {"no extra tags",
       TitleBlockDxf().Insert("TITLE", {{"ZSHEET", "A-101"}, {"ZTITLE", "PLAN"}}).Text(), {}, u"A-101", {}},
      {"an empty value",
       TitleBlockDxf().Insert("TITLE", {{"ZSHEET", "A-101"}, {"ZTITLE", ""}, {"ZREV", "B"}}).Text(),
       kTitleAndRev, u"A-101", {u"", u"B"}},
      {"the first attribute of a tag counts",
       TitleBlockDxf().Insert("TITLE", {{"ZTITLE", "FIRST"}, {"ZSHEET", "A-101"}, {"ZTITLE", "SECOND"}}).Text(),
       {u"ZTITLE"}, u"A-101", {u"FIRST"}},
      {"the sheet number's own tag among the extras",
       TitleBlockDxf().Insert("TITLE", {{"ZSHEET", "A-101"}}).Text(), {u"ZSHEET"}, u"A-101", {u"A-101"}},
      {"tags compared without regard to letter case, blanks counting",
       TitleBlockDxf().Insert("TITLE", {{"ZSHEET", "A-101"}, {"ZTITLE ", "blank"}, {"ztitle", "lower"}}).Text(),
       {u"ZTITLE"}, u"A-101", {u"lower"}},
      {"tags of the setting in small letters find the upper-case tags",
       TitleBlockDxf().Insert("TITLE", {{"ZSHEET", "A-101"}, {"ZTITLE", "PLAN"}, {"ZREV", "3"}}).Text(),
       {u"ztitle", u"zRev"}, u"A-101", {u"PLAN", u"3"}},
      {"only ASCII letters fold",
       "\xEF\xBB\xBF" + TitleBlockDxf().Insert("TITLE", {{"ZSHEET", "A-1"}, {"ÄNDERUNG", "B"}, {"ＲＥＶ", "C"}}).Text(),
       {u"änderung", u"ｒｅｖ"}, u"A-1", {u"", u""}},
      {"escapes decoded in the sheet number and the extra fields",
       TitleBlockDxf()
           .Insert("TITLE", {{"ZSHEET", "\\U+610F\\U+5320-1"}, {"ZTITLE", "\\U+5E73\\U+9762\\U+56F3"}, {"ZREV", "\\U+D842\\U+DFB7"}})
           .Text(),
       kTitleAndRev, u"意匠-1", {u"平面図", u"\U00020BB7"}},
      {"an earlier reference without the sheet number gives nothing",
       TitleBlockDxf()
           .Insert("TITLE", {{"ZTITLE", "OLD"}, {"ZREV", "1"}})
           .Line()
           .Insert("TITLE", {{"ZSHEET", "A-102"}, {"ZTITLE", "NEW"}})
           .Text(),
       kTitleAndRev, u"A-102", {u"NEW", u""}},
      {"a later reference of the block does not add to the first",
       TitleBlockDxf()
           .Insert("TITLE", {{"ZSHEET", "A-101"}, {"ZTITLE", "PLAN"}})
           .Insert("TITLE", {{"ZSHEET", "A-999"}, {"ZTITLE", "OTHER"}, {"ZREV", "9"}})
           .Text(),
       kTitleAndRev, u"A-101", {u"PLAN", u""}},
      {"another block's attributes are not read",
       TitleBlockDxf()
           .Insert("NOTE", {{"ZTITLE", "NOTE"}, {"ZREV", "X"}})
           .PlainInsert("TITLE")
           .Insert("TITLE", {{"ZSHEET", "S-1"}, {"ZREV", "2"}})
           .Text(),
       kTitleAndRev, u"S-1", {u"", u"2"}},
      {"no sheet number gives no fields",
       TitleBlockDxf().Insert("TITLE", {{"ZTITLE", "PLAN"}, {"ZREV", "3"}}).Text(), kTitleAndRev, u"",
       {u"", u""}},
      {"Japanese values in UTF-8",
       "\xEF\xBB\xBF" + TitleBlockDxf()
                            .Insert("TITLE", {{"ZSHEET", "意匠-1"}, {"ZTITLE", "１階平面図"}, {"ZREV", "Ａ"}})
                            .Text(),
       kTitleAndRev, u"意匠-1", {u"１階平面図", u"Ａ"}},
      {"line feeds only", TitleBlockDxf().Insert("TITLE", {{"ZSHEET", "A-1"}, {"ZREV", "C"}}).Text("\n"),
       kTitleAndRev, u"A-1", {u"", u"C"}},
      {"the file ends inside the reference",
       [] {
         std::string text = TitleBlockDxf().Insert("TITLE", {{"ZSHEET", "A-1"}, {"ZTITLE", "T"}}).Text();
         return text.substr(0, text.find("SEQEND"));
       }(),
       kTitleAndRev, u"A-1", {u"T", u""}},
      {"a bad group code after the sheet number ends the reference without an error",
       TitleBlockDxf()
           .Lines({"  0", "INSERT", " 66", "1", "  2", "TITLE", "  0", "ATTRIB", "  1", "A-7", "  2", "ZSHEET", "  0",
                   "ATTRIB", "  1", "PLAN", "  2", "ZTITLE", "x1", "junk", "  0", "ATTRIB", "  1", "4", "  2", "ZREV"})
           .Text(),
       kTitleAndRev, u"A-7", {u"PLAN", u""}},
  };
}

class TitleBlockFieldsTest : public testing::TestWithParam<FieldsCase> {};

TEST_P(TitleBlockFieldsTest, GivesTheFieldsOfTheReferenceWithTheSheetNumber) {
  const FieldsCase& c = GetParam();
  const TitleBlockFields inMemory = ScanTitleBlock(c.file, u"TITLE", u"ZSHEET", c.extraTags, {});
  EXPECT_EQ(inMemory.sheetNumber, c.sheetNumber);
  EXPECT_EQ(inMemory.extras, c.extras);
  // The sheet number is the one the scan without extra tags gives.
  EXPECT_EQ(ScanBlockAttribute(c.file, u"TITLE", u"ZSHEET", {}), c.sheetNumber);
  for (std::size_t piece : {1, 3, 7, 64}) {
    PieceSource source(c.file, piece);
    const TitleBlockFields streamed = ScanTitleBlock(source, u"TITLE", u"ZSHEET", c.extraTags, {});
    EXPECT_EQ(streamed.sheetNumber, c.sheetNumber) << "pieces up to " << piece;
    EXPECT_EQ(streamed.extras, c.extras) << "pieces up to " << piece;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, TitleBlockFieldsTest, testing::ValuesIn(Cases()), [](const auto& info) {
  std::string name = info.param.what;
  for (auto& ch : name) {
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
});

TEST(TitleBlockFields, ABadGroupCodeBeforeTheSheetNumberStillFails) {
  const std::string file =
      TitleBlockDxf().Lines({"  0", "INSERT", " 66", "1", "  2", "TITLE", "x", "y"}).Insert("TITLE", {{"ZSHEET", "A"}}).Text();
  EXPECT_THROW(ScanTitleBlock(file, u"TITLE", u"ZSHEET", kTitleAndRev, {}), DxfFormatError);
  PieceSource source(file);
  EXPECT_THROW(ScanTitleBlock(source, u"TITLE", u"ZSHEET", kTitleAndRev, {}), DxfFormatError);
}

TEST(TitleBlockFields, AStreamedScanReadsTheFileOnceWhateverTheNumberOfTags) {
  TitleBlockDxf dxf;
  for (int i = 0; i < 200; ++i) dxf.Line();
  dxf.Insert("TITLE", {{"ZSHEET", "A-1"}, {"T1", "a"}, {"T2", "b"}, {"T3", "c"}});
  for (int i = 0; i < 200; ++i) dxf.Line();
  const std::string file = dxf.Text();
  PieceSource source(file);
  const TitleBlockFields fields = ScanTitleBlock(source, u"TITLE", u"ZSHEET", {u"T3", u"T1", u"T2"}, {});
  EXPECT_EQ(fields.extras, (std::vector<WString>{u"c", u"a", u"b"}));
  EXPECT_EQ(source.rewinds(), 1);  // the one rewind after the byte-order-mark probe
  EXPECT_LT(source.consumed(), file.size());  // stops after the reference
}

}  // namespace
}  // namespace sm
