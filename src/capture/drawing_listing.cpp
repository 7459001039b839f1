#include "capture/drawing_listing.h"

#include <utility>

#include "core/sheet_list_order.h"
#include "core/window_tests.h"

namespace sm {

DwgDocList ListOpenDrawings(AcadLink& link, WindowServices& windows) {
  DwgDocList docs;
  for (Hwnd child = windows.RelativeOf(link.MdiClientWnd, Relative::FirstChild); child != 0;
       child = windows.RelativeOf(child, Relative::NextSibling)) {
    WString caption = link.GetWndTitle(child);
    if (!IsDrawingCaption(caption)) continue;
    TDwgDoc doc;
    doc.Index = static_cast<std::int32_t>(docs.size());
    doc.Name = std::move(caption);
    doc.Hnd = child;
    docs.push_back(std::move(doc));
  }
  return docs;
}

void ShowSortedList(CaptureContext& ctx, Hwnd selected) {
  SortDwgDocs(ctx.DwgDocs, ctx.settings.SortMode, ctx.settings.DisciplineOrder);
  ctx.ui.ClearComboItems();
  for (std::size_t i = 0; i < ctx.DwgDocs.size(); ++i) {
    ctx.ui.AddComboItem(ComboItemText(ctx.DwgDocs[i]), static_cast<std::int32_t>(i));
    if (ctx.DwgDocs[i].Hnd == selected) ctx.ui.SetComboItemIndex(static_cast<std::int32_t>(i));
  }
  ctx.ui.FormResize();
  ctx.ui.ComboBox1Change();
}

}  // namespace sm
