// The handlers of TForm2 that belong to the settings: the settings file read at creation
// and written at destruction, and the settings dialog.
#include <memory>

#include "core/settings_file.h"
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_monitors.h"
#include "ui/sheetmosaic_cfg_unit.h"
#include "ui/sheetmosaic_unit.h"

namespace sm {
namespace {

// The main window's outer bounds as the settings file reads them; each assignment moves
// or sizes the window at once.
class MainFormBounds final : public FormBounds {
 public:
  explicit MainFormBounds(forms::Form& form) : form_(form) {}
  std::int32_t Top() const override { return form_.Top(); }
  std::int32_t Left() const override { return form_.Left(); }
  std::int32_t Width() const override { return form_.Width(); }
  std::int32_t Height() const override { return form_.Height(); }
  void SetTop(std::int32_t value) override { form_.SetTop(value); }
  void SetLeft(std::int32_t value) override { form_.SetLeft(value); }
  void SetWidth(std::int32_t value) override { form_.SetWidth(value); }
  void SetHeight(std::int32_t value) override { form_.SetHeight(value); }

 private:
  forms::Form& form_;
};

// The bounds to store. A minimised window reports the icon's parking place; what the
// user gets back next time is the place it had before it was minimised. The placement
// gives that in workspace coordinates, which the file must not hold: it holds screen ones.
WindowBounds StoredBounds(forms::Form& form) {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if (IsIconic(form.Handle()) && GetWindowPlacement(form.Handle(), &placement)) {
    const RECT& r = placement.rcNormalPosition;
    PixelRect normal{r.left, r.top, r.right, r.bottom};
    if (const auto monitor = win32::MonitorAreaOf(form.Handle())) normal = WorkspaceToScreen(normal, *monitor);
    return {normal.top, normal.left, normal.right - normal.left, normal.bottom - normal.top};
  }
  return {form.Top(), form.Left(), form.Width(), form.Height()};
}

}  // namespace

void TForm2::ReadSettingsFile() {
  win32::Win32Files files;
  MainFormBounds bounds(*this);
  LoadSettings(files, SettingsPathFor(files.ExecutablePath()), bounds, GetSystemMetrics(SM_CXSCREEN),
               GetSystemMetrics(SM_CYSCREEN), win32::MonitorAreas(), Shot, *this);
}

void TForm2::WriteSettingsFile() {
  win32::Win32Files files;
  const SaveResult result =
      SaveSettings(files, SettingsPathFor(files.ExecutablePath()), StoredBounds(*this), Shot, *this);
  if (!result.ok) {
    // The main window is on its way out; the box stands on its own.
    const WString text = WriteFailedMessage(result.path);
    MessageBoxW(nullptr, win32::Wide(text), L"Sheetmosaic", MB_OK | MB_ICONERROR | MB_TASKMODAL);
  }
}

// "設定...": the settings dialog, alive only while this runs.
void TForm2::N3Click() {
  struct DialogScope {
    std::unique_ptr<TForm3> dialog;
    ~DialogScope() { Form3 = nullptr; }  // freed whatever the result, also on a throw
  } scope{std::make_unique<TForm3>(*this)};
  Form3 = scope.dialog.get();

  Form3->Fill(Shot, *this);
  if (Form3->ShowModal() != forms::mrOk) return;
  Form3->ReadBack(Shot, *this);
  ShowCommandControls();
}

}  // namespace sm
