#include "core/document_edit.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/text.h"

namespace cadsim {
namespace {

Document TitledDocument() {
  auto d = std::make_shared<Drawing>();
  d->limMin = Point{0, 0};
  d->limMax = Point{420, 297};
  Entity title;
  title.kind = EntityKind::Insert;
  title.blockName = u"TITLE";
  Attrib sheet;
  sheet.tag = u"ZSHEET";
  sheet.value = u"A-101";
  title.attribs.push_back(sheet);
  d->entities.push_back(title);
  return MakeDocument(u"A-101.dwg", d);
}

TEST(DocumentEdit, AnEditChangesPictureAndTitleBlockAndMarksTheObjects) {
  Document doc = TitledDocument();
  const auto original = doc.drawing;
  const std::size_t items = doc.scene->items.size();
  EditDocument(doc);
  EXPECT_EQ(doc.dbmod, kDbmodObjects);
  EXPECT_EQ(sm::ToUtf8(doc.drawing->entities[0].attribs[0].value), "A-101-E1");
  EXPECT_GT(doc.scene->items.size(), items);
  // The file's drawing, shared with copies, is left as it was.
  EXPECT_EQ(sm::ToUtf8(original->entities[0].attribs[0].value), "A-101");
  EditDocument(doc);
  EXPECT_EQ(sm::ToUtf8(doc.drawing->entities[0].attribs[0].value), "A-101-E1-E2");
  MarkSaved(doc);
  EXPECT_EQ(doc.dbmod, 0);
}

TEST(DocumentEdit, APathSplitsIntoFolderWithItsBackslashAndFileName) {
  WString folder, name;
  SplitDrawingPath(u"Z:\\図面 (2024)\\A-101.dxf", folder, name);
  EXPECT_EQ(sm::ToUtf8(folder), "Z:\\図面 (2024)\\");
  EXPECT_EQ(sm::ToUtf8(name), "A-101.dxf");
  SplitDrawingPath(u"plan.dxf", folder, name);
  EXPECT_EQ(sm::ToUtf8(folder), "");
  EXPECT_EQ(sm::ToUtf8(name), "plan.dxf");
}

}  // namespace
}  // namespace cadsim
