// The capture pass as the user sees it: a progress bar and a label in the tool bar, the
// task-bar button's progress, thumbnails as they come, and the stop. The capture button
// reads "中止" meanwhile; it, Esc anywhere or closing the window stops the pass. The
// window keeps painting but takes no other input until the pass ends.
#include <string>

#include "ui/sheetmosaic_unit.h"
#include "ui/forms/busy_pump.h"

namespace sm {

namespace {
constexpr char16_t kCaptureCaption[] = u"キャプチャ";
constexpr char16_t kStopCaption[] = u"中止";
// After the drawing's caption while a pass that was asked to wait for the CAD program goes
// by the fixed pauses: the user sees that the check of the menu entry did not take effect.
constexpr char16_t kFixedPausesMark[] = u"（固定待ち）";

WString Number(std::int32_t n) { return FromUtf8(std::to_string(n)); }
}  // namespace

void TForm2::PassStarted(std::int32_t total) {
  passRunning_ = true;
  stopAsked_ = false;
  passTotal_ = total;
  passOnFixedPauses_ = false;
  // The CAD program has the keyboard during the pass, so Esc is read from the key state.
  // Reading it once forgets a press from before the pass.
  GetAsyncKeyState(VK_ESCAPE);
  SpeedButton1.SetCaption(kStopCaption);
  ProgressBar1.SetRange(total);
  ProgressBar1.SetPosition(0);
  Label1.SetCaption({});
  ProgressBar1.SetVisible(true);
  Label1.SetVisible(true);
  taskbar_.Show(Handle(), 0, static_cast<unsigned>(total));
  // The cells of the new list, in capture order, to fill as the thumbnails come.
  FormResize();
  DrawGrid1.Invalidate();
}

void TForm2::PassWorksOn(std::int32_t done, const WString& caption) {
  ProgressBar1.SetPosition(done);
  Label1.SetCaption(Number(done + 1) + u" / " + Number(passTotal_) + u"  " + caption +
                   (passOnFixedPauses_ ? kFixedPausesMark : u""));
  taskbar_.Show(Handle(), static_cast<unsigned>(done), static_cast<unsigned>(passTotal_));
}

void TForm2::PassOnFixedPauses() { passOnFixedPauses_ = true; }

void TForm2::PassGrabbed(std::int32_t /*index*/) { DrawGrid1.Invalidate(); }

void TForm2::PassEnded() {
  passRunning_ = false;
  ProgressBar1.SetVisible(false);
  Label1.SetVisible(false);
  SpeedButton1.SetCaption(kCaptureCaption);
  taskbar_.Clear(Handle());
  if (closeAfterPass_) PostMessageW(Handle(), WM_CLOSE, 0, 0);
}

bool TForm2::BetweenSteps() {
  if (!forms::PumpWhileBusy(SpeedButton1.Handle())) {
    // The program is being ended.
    stopAsked_ = true;
  }
  // Down now, or pressed and released since the last look.
  if (GetAsyncKeyState(VK_ESCAPE) & 0x8001) stopAsked_ = true;
  return stopAsked_;
}

LRESULT TForm2::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  // Closing the window mid-pass would pull the drawing list from under the pass: stop it,
  // and close once it has ended.
  if (msg == WM_CLOSE && passRunning_) {
    stopAsked_ = true;
    closeAfterPass_ = true;
    return 0;
  }
  return forms::Form::HandleMessage(msg, wp, lp);
}

}  // namespace sm
