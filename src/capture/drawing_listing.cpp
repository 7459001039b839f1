#include "capture/drawing_listing.h"

#include <memory>
#include <utility>

#include "core/sheet_list.h"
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

std::vector<Hwnd> ShowCachedDrawings(CaptureContext& ctx) {
  auto& win = ctx.os.windows;
  auto& link = ctx.link;
  std::vector<Hwnd> listed;
  if (!ctx.cache || link.FindAcadWnd() == 0) return listed;
  link.FindMdiClient();
  ctx.DwgDocs = ListOpenDrawings(link, win);
  ctx.DwgBitmaps.clear();
  const std::vector<WString> tags = ParseIndexAttNames(ctx.settings.IndexAttNames);
  for (TDwgDoc& doc : ctx.DwgDocs) {
    const auto matches = ctx.cache->WithCaption(doc.Name);
    std::unique_ptr<Bitmap> thumb;
    if (matches.size() == 1 && !matches.front()->thumbnail.Empty()) {
      doc.Comment = matches.front()->comment;
      // Fields read for other tags would stand in the wrong columns: none until the capture.
      if (matches.front()->recorded.key.indexTags == tags) doc.Fields = matches.front()->fields;
      thumb = std::make_unique<Bitmap>(matches.front()->thumbnail);
    }
    ctx.DwgBitmaps.push_back(std::move(thumb));
    listed.push_back(doc.Hnd);
  }
  if (!ctx.DwgDocs.empty()) ShowSortedList(ctx, win.MdiGetActive(link.MdiClientWnd));
  return listed;
}

}  // namespace sm
