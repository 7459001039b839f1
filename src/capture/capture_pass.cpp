#include "capture/capture_pass.h"

#include <optional>

#include "capture/block_attribute.h"
#include "capture/own_windows_out_of_grab.h"
#include "core/capture_geometry.h"
#include "core/dxf_scan.h"
#include "core/grid_layout.h"
#include "core/sheet_list.h"
#include "core/sheet_list_order.h"
#include "core/window_tests.h"
#include "link/synced_pacer.h"

namespace sm {

namespace {

ViewRect ViewRectOf(AcadLink& link) {
  ScreenRect r;
  // A view that cannot be read gives an empty rectangle, which the geometry refuses.
  if (!link.Windows().GetWindowRect(link.ViewWnd, r)) return ViewRect{};
  return ViewRect{r.left, r.top, r.right, r.bottom};
}

std::optional<CaptureGeometry> GeometryFor(CaptureContext& ctx) {
  const ViewRect view = ViewRectOf(ctx.link);
  const WString screenSize = ctx.link.GetSysVar(u"SCREENSIZE");
  return ComputeCaptureGeometry(view, screenSize, ctx.settings.BmpWidth, ctx.settings.BmpHeight);
}

// The limits query and the two zooms that put the drawing's limits into the grab area.
void SendZoomCommands(CaptureContext& ctx, const CaptureGeometry& g) {
  const WString limMin = ctx.link.GetSysVar(u"LIMMIN");
  const WString limMax = ctx.link.GetSysVar(u"LIMMAX");
  ctx.link.SendCommand(WindowZoomCommand(limMin, limMax));
  ctx.link.SendTypedAhead(FactorZoomCommand(g.F));
}

// GrabScreen with the program's own windows kept out of the grabbed area; the pacing
// decides when the view is still enough to keep.
void GrabWithoutOwnWindows(CaptureContext& ctx, std::int32_t x, std::int32_t y, Bitmap& into) {
  const ScreenRect area{x, y, x + into.Width(), y + into.Height()};
  OwnWindowsOutOfGrab clear(ctx.os.windows, ctx.os.clock, area);
  ctx.link.Pacing().GrabView(ctx.os.screen, x, y, into);
}

void ReleaseThumbnails(DwgBitmapList& bitmaps) {
  for (auto& slot : bitmaps) slot.reset();
}

// A stop the user asks for during the pass; once asked it stays asked. The window is
// still asked every time, as that keeps it painted.
class PassStop {
 public:
  explicit PassStop(CaptureUi& ui) : ui_(ui) {}
  bool Asked() {
    asked_ = ui_.BetweenSteps() || asked_;
    return asked_;
  }

 private:
  CaptureUi& ui_;
  bool asked_ = false;
};

// The pass's progress in the window and the stop poll in every pause, for as long as the
// drawings are worked through, whatever way the pass ends.
class PassScope {
 public:
  PassScope(CaptureContext& ctx, PassStop& stop) : ctx_(ctx) {
    ctx_.ui.PassStarted(static_cast<std::int32_t>(ctx_.DwgDocs.size()));
    ctx_.os.clock.SetStopPoll([&stop] { return stop.Asked(); });
  }
  ~PassScope() {
    ctx_.os.clock.SetStopPoll(nullptr);
    ctx_.ui.PassEnded();
  }
  PassScope(const PassScope&) = delete;
  PassScope& operator=(const PassScope&) = delete;

 private:
  CaptureContext& ctx_;
};

// One drawing of the pass. A stop ends it at the next step boundary and leaves the CAD
// program as the pass would have: a zoom that was sent is taken back, and the export's
// three commands always go out together, so FILEDIA is never left at 0.
void CaptureDrawing(CaptureContext& ctx, const CaptureGeometry& g, std::size_t i, PassStop& stop) {
  auto& link = ctx.link;
  TDwgDoc& doc = ctx.DwgDocs[i];
  ctx.os.windows.MdiActivate(link.MdiClientWnd, doc.Hnd);
  link.Pacing().AfterActivation(link.MdiClientWnd, doc.Hnd);
  if (stop.Asked()) return;
  const WString limMin = link.GetSysVar(u"LIMMIN");
  if (stop.Asked()) return;
  const WString limMax = link.GetSysVar(u"LIMMAX");
  if (stop.Asked()) return;
  link.SendCommand(WindowZoomCommand(limMin, limMax));
  link.SendTypedAhead(FactorZoomCommand(g.F));
  link.Pacing().AfterZoom();
  if (!stop.Asked()) {
    ctx.DwgBitmaps[i] = std::make_unique<Bitmap>(ctx.settings.BmpWidth, ctx.settings.BmpHeight);
    Bitmap& thumb = *ctx.DwgBitmaps[i];
    GrabWithoutOwnWindows(ctx, g.GX, g.GY, thumb);
    ctx.ui.PassGrabbed(static_cast<std::int32_t>(i));
  }
  link.SendCommand(kZoomPreviousCommand);
  link.Pacing().AfterZoomBack();
  if (stop.Asked() || !ctx.settings.CmtGetFlag) return;
  // A file the reader cannot use costs only this drawing's attribute.
  try {
    TitleBlockFields read = GetTitleBlockFields(link, ctx.os.files, ctx.fields.BlkName, ctx.fields.AttName,
                                                ParseIndexAttNames(ctx.settings.IndexAttNames));
    doc.Comment = std::move(read.sheetNumber);
    doc.Fields = std::move(read.extras);
  } catch (const DxfReadError&) {
    doc.Comment.clear();
    doc.Fields.clear();
  } catch (const DxfFormatError&) {
    doc.Comment.clear();
    doc.Fields.clear();
  }
  // A stop inside the export's pause may have cut it short of a complete file.
  if (stop.Asked()) {
    doc.Comment.clear();
    doc.Fields.clear();
  }
}

void CaptureDrawings(CaptureContext& ctx, const CaptureGeometry& g, bool onFixedPauses) {
  auto& win = ctx.os.windows;
  const Hwnd previous = win.MdiGetActive(ctx.link.MdiClientWnd);
  PassStop stop(ctx.ui);
  {
    PassScope scope(ctx, stop);
    if (onFixedPauses) ctx.ui.PassOnFixedPauses();
    for (std::size_t i = 0; i < ctx.DwgDocs.size() && !stop.Asked(); ++i) {
      ctx.ui.PassWorksOn(static_cast<std::int32_t>(i), ctx.DwgDocs[i].Name);
      CaptureDrawing(ctx, g, i, stop);
    }
  }
  win.MdiActivate(ctx.link.MdiClientWnd, previous);
  SortDwgDocs(ctx.DwgDocs, ctx.settings.SortMode, ctx.settings.DisciplineOrder);
  ctx.ui.ClearComboItems();
  for (std::size_t i = 0; i < ctx.DwgDocs.size(); ++i) {
    ctx.ui.AddComboItem(ComboItemText(ctx.DwgDocs[i]), static_cast<std::int32_t>(i));
    if (ctx.DwgDocs[i].Hnd == previous) ctx.ui.SetComboItemIndex(static_cast<std::int32_t>(i));
  }
  ctx.ui.FormResize();
  ctx.ui.ComboBox1Change();
}

}  // namespace

void RunCapturePass(CaptureContext& ctx) {
  auto& win = ctx.os.windows;
  auto& link = ctx.link;
  ReleaseThumbnails(ctx.DwgBitmaps);
  if (link.FindAcadWnd() == 0) return;
  if (win.IsIconic(link.AcadWnd)) win.RestoreMinimised(link.AcadWnd);
  win.SetForegroundWindow(link.AcadWnd);
  link.FindMdiClient();
  link.FindViewWnd();
  const ViewRect view = ViewRectOf(link);
  const PacingScope pacing(link, ctx.settings.SyncFlag);

  ctx.DwgDocs.clear();
  for (Hwnd child = win.RelativeOf(link.MdiClientWnd, Relative::FirstChild); child != 0;
       child = win.RelativeOf(child, Relative::NextSibling)) {
    WString caption = link.GetWndTitle(child);
    if (!IsDrawingCaption(caption)) continue;
    TDwgDoc doc;
    doc.Index = static_cast<std::int32_t>(ctx.DwgDocs.size());
    doc.Name = std::move(caption);
    doc.Hnd = child;
    ctx.DwgDocs.push_back(std::move(doc));
  }
  ctx.DwgBitmaps.clear();
  ctx.DwgBitmaps.resize(ctx.DwgDocs.size());

  const WString screenSize = link.GetSysVar(u"SCREENSIZE");
  const auto g = ComputeCaptureGeometry(view, screenSize, ctx.settings.BmpWidth, ctx.settings.BmpHeight);
  if (!g) return;
  win.SetCursorPos(g->X0 + 1, g->Y0 + 1);
  try {
    CaptureDrawings(ctx, *g, pacing.FellBack());
  } catch (...) {
    // Whatever went wrong with the CAD program mid-pass, the user gets the main window back.
  }
  win.SetForegroundWindow(ctx.ui.FormHandle());
}

void RunRecapture(CaptureContext& ctx) {
  auto& win = ctx.os.windows;
  auto& link = ctx.link;
  std::int32_t col = -1, row = -1;
  // Opened over no cell: nothing to capture, and nothing to complain about.
  if (!ctx.ui.MouseToCell(ctx.fields.MoveX, ctx.fields.MoveY, col, row) || col < 0 || row < 0) return;
  if (!ctx.ui.SetGridRow(row) || !ctx.ui.SetGridCol(col)) return;
  const std::int64_t i = CellNumber(ctx.ui.GridCol(), ctx.ui.GridRow(), ctx.ui.GridColCount());
  if (i >= 0 && i < static_cast<std::int64_t>(ctx.DwgDocs.size())) {
    const TDwgDoc& doc = ctx.DwgDocs[static_cast<std::size_t>(i)];
    const std::int32_t b = doc.Index;
    if (link.FindAcadWnd() == 0) return;
    link.FindMdiClient();
    win.MdiActivate(link.MdiClientWnd, doc.Hnd);
    win.SetForegroundWindow(link.AcadWnd);
    ctx.ui.SetComboItemIndex(static_cast<std::int32_t>(i));
    link.FindMdiClient();
    link.FindViewWnd();
    const PacingScope pacing(link, ctx.settings.SyncFlag);
    const auto g = GeometryFor(ctx);
    if (!g) return;
    win.SetCursorPos(g->X0 + 1, g->Y0 + 1);
    SendZoomCommands(ctx, *g);
    link.Pacing().AfterZoom();
    if (Bitmap* thumb = ThumbnailAt(ctx.DwgBitmaps, b)) GrabWithoutOwnWindows(ctx, g->GX, g->GY, *thumb);
    link.SendCommand(kZoomPreviousCommand);
    ctx.ui.RepaintGrid();
  }
  std::int32_t x = ctx.fields.MoveX, y = ctx.fields.MoveY;
  ctx.ui.GridClientToScreen(x, y);
  win.SetCursorPos(x, y);
  win.SetForegroundWindow(ctx.ui.FormHandle());
}

}  // namespace sm
