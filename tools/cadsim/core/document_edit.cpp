#include "core/document_edit.h"

#include <algorithm>
#include <memory>
#include <string>

namespace cadsim {

void EditDocument(Document& doc) {
  auto drawing = std::make_shared<Drawing>(*doc.drawing);
  ++doc.edits;
  const WString mark = u"-E" + sm::FromUtf8(std::to_string(doc.edits));
  for (Entity& e : drawing->entities) {
    if (e.kind != EntityKind::Insert) continue;
    for (Attrib& a : e.attribs) a.value += mark;
  }
  Entity circle;
  circle.kind = EntityKind::Circle;
  circle.color = 1;
  circle.center = {(doc.limMin.x + doc.limMax.x) / 2, (doc.limMin.y + doc.limMax.y) / 2};
  const double side = std::min(doc.limMax.x - doc.limMin.x, doc.limMax.y - doc.limMin.y);
  circle.radius = side * (0.1 + 0.05 * doc.edits);
  drawing->entities.push_back(circle);
  doc.drawing = drawing;
  doc.scene = std::make_shared<Scene>(BuildScene(*drawing));
  doc.dbmod |= kDbmodObjects;
}

void MarkSaved(Document& doc) { doc.dbmod = 0; }

void SplitDrawingPath(const WString& path, WString& folder, WString& fileName) {
  const auto slash = path.find_last_of(u"\\/");
  if (slash == WString::npos) {
    folder.clear();
    fileName = path;
    return;
  }
  folder = path.substr(0, slash) + u"\\";
  fileName = path.substr(slash + 1);
}

}  // namespace cadsim
