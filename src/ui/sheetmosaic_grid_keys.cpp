// The grid by keyboard: Enter activates the current drawing like a double-click, Home
// and End go to the first and last drawing, and typed characters select a drawing by
// the start of its sheet number or file name.
#include "ui/sheetmosaic_unit.h"

namespace sm {

void TForm2::SelectDrawing(std::int64_t p) {
  if (p < 0 || p >= static_cast<std::int64_t>(DwgDocs.size())) return;
  const int cols = DrawGrid1.ColCount();
  // As ComboBox1Change: each move runs DrawGrid1Click, which selects the list item.
  DrawGrid1.SetCol(static_cast<int>(p % cols));
  DrawGrid1.SetRow(static_cast<int>(p / cols));
}

void TForm2::DrawGrid1KeyDown(WPARAM& Key) {
  switch (Key) {
    case VK_RETURN:
      DrawGrid1DblClick();
      Key = 0;
      break;
    case VK_HOME:
    case VK_END:
      // The last drawing, not the grid's last cell: the last row may be short. Without
      // drawings the grid moves as it does on its own.
      if (DwgDocs.empty()) break;
      SelectDrawing(Key == VK_HOME ? 0 : static_cast<std::int64_t>(DwgDocs.size()) - 1);
      Key = 0;
      break;
  }
}

void TForm2::DrawGrid1KeyPress(char16_t Key) {
  const std::int64_t current = CellNumber(DrawGrid1.Col(), DrawGrid1.Row(), DrawGrid1.ColCount());
  // The message time measures the pause between keys, also for keys queued while the
  // window was busy.
  const auto typedAt = static_cast<std::uint32_t>(GetMessageTime());
  SelectDrawing(typeAhead_.Type(Key, typedAt, DwgDocs, current));
}

}  // namespace sm
