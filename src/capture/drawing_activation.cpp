#include "capture/drawing_activation.h"

#include "core/grid_layout.h"

namespace sm {

void ActivateDrawing(CaptureContext& ctx) {
  auto& link = ctx.link;
  const std::int64_t n = CellNumber(ctx.ui.GridCol(), ctx.ui.GridRow(), ctx.ui.GridColCount());
  if (n < 0 || n >= static_cast<std::int64_t>(ctx.DwgDocs.size())) return;
  if (link.FindAcadWnd() == 0) return;
  link.FindMdiClient();
  ctx.os.windows.MdiActivate(link.MdiClientWnd, ctx.DwgDocs[static_cast<std::size_t>(n)].Hnd);
  ctx.os.windows.SetForegroundWindow(ctx.settings.ActiveFlag ? link.AcadWnd : ctx.ui.GridHandle());
  ctx.ui.SetComboItemIndex(static_cast<std::int32_t>(n));
}

}  // namespace sm
