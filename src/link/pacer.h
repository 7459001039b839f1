#pragma once
// How the conversation with the CAD program waits for it. The fixed pacer sleeps the
// pauses of core/pacing.h; another pacer may watch the CAD program instead. Each method
// stands where a fixed pause used to stand, so the callers read the same either way.
#include <cstdint>

#include "core/bitmap.h"
#include "core/pacing.h"
#include "core/text.h"
#include "platform/services.h"

namespace sm {

class Pacer {
 public:
  virtual ~Pacer() = default;
  // Before a command the CAD program must not take as typed-ahead input.
  virtual void BeforeCommand() = 0;
  // Inside a variable query: until its answer can be read, and until the prompt is idle
  // again after the cancel.
  virtual void UntilAnswered(WStringView varName) = 0;
  virtual void UntilCancelled() = 0;
  virtual void AfterActivation(Hwnd mdiClient, Hwnd child) = 0;
  // After the zooms, before the view is grabbed into `into` (its size is the grab's).
  virtual void AfterZoom() = 0;
  virtual void GrabView(Screen& screen, std::int32_t x, std::int32_t y, Bitmap& into) = 0;
  virtual void AfterZoomBack() = 0;
  // After the export commands, before the file at `path` is looked for.
  virtual void AfterExport(Files& files, const WString& path) = 0;
};

// Today's pacing: the same pauses whatever the CAD program does.
class FixedPacer final : public Pacer {
 public:
  explicit FixedPacer(Clock& clock) : clock_(clock) {}
  void BeforeCommand() override {}
  void UntilAnswered(WStringView) override { clock_.Sleep(pause::kInsideQueryMs); }
  void UntilCancelled() override { clock_.Sleep(pause::kInsideQueryMs); }
  void AfterActivation(Hwnd, Hwnd) override { clock_.Sleep(pause::kAfterActivationMs); }
  void AfterZoom() override { clock_.Sleep(pause::kAfterZoomMs); }
  void GrabView(Screen& screen, std::int32_t x, std::int32_t y, Bitmap& into) override {
    screen.Grab(x, y, into.Width(), into.Height(), into);
  }
  void AfterZoomBack() override { clock_.Sleep(pause::kAfterZoomBackMs); }
  void AfterExport(Files&, const WString&) override { clock_.Sleep(pause::kAfterExportMs); }

 private:
  Clock& clock_;
};

}  // namespace sm
