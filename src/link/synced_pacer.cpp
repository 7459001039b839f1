#include "link/synced_pacer.h"

#include <algorithm>
#include <utility>

#include "core/prompt_state.h"

namespace sm {

bool SyncedPacer::WaitUntil(std::uint64_t deadline, const std::function<bool()>& holds, StopCheck& stop) {
  for (;;) {
    if (holds()) return true;
    const std::uint64_t now = clock_.NowMs();
    if (now >= deadline || stop.PumpMessagesAndCheckStop()) return false;
    clock_.Sleep(static_cast<std::uint32_t>(std::min<std::uint64_t>(kPollIntervalMs, deadline - now)));
  }
}

// The controls were located when the pass began; looking them up afresh on every poll would
// walk all top-level windows each time. A control that is gone is looked up again.
WString SyncedPacer::Prompt() {
  return link_.Windows().IsWindow(link_.CmdLineCtl) ? link_.GetCtlText(link_.CmdLineCtl) : link_.ReadCmdLine();
}

WString SyncedPacer::History() {
  return link_.Windows().IsWindow(link_.HistoryCtl) ? link_.GetCtlText(link_.HistoryCtl) : link_.ReadHistory();
}

bool SyncedPacer::PromptIdle() { return IsIdlePrompt(Prompt()); }

void SyncedPacer::BeforeCommand(StopCheck& stop) {
  WaitUntil(DeadlineIn(bound::kBeforeCommandMs), [this] { return PromptIdle(); }, stop);
}

void SyncedPacer::UntilAnswered(WStringView varName, StopCheck& stop) {
  WaitUntil(DeadlineIn(bound::kInsideQueryMs),
            [&] { return ShowsAnswer(varName, Prompt(), History()); }, stop);
}

void SyncedPacer::UntilCancelled(StopCheck& stop) {
  WaitUntil(DeadlineIn(bound::kInsideQueryMs), [this] { return PromptIdle(); }, stop);
}

void SyncedPacer::AfterActivation(Hwnd mdiClient, Hwnd child, StopCheck& stop) {
  auto& win = link_.Windows();
  const std::uint64_t deadline = DeadlineIn(bound::kAfterActivationMs);
  WaitUntil(deadline, [&] {
    if (win.MdiGetActive(mdiClient) != child) return false;
    // An answered WM_NULL means the user-interface thread has worked off the activation.
    const std::uint64_t now = clock_.NowMs();
    const auto left = static_cast<std::uint32_t>(deadline > now ? deadline - now : 0);
    return left > 0 && win.AnswersNull(link_.AcadWnd, std::min(left, kNullAnswerMs));
  }, stop);
}

void SyncedPacer::AfterZoom(StopCheck& stop) {
  zoomDeadline_ = DeadlineIn(bound::kAfterZoomMs);
  WaitUntil(zoomDeadline_, [this] { return PromptIdle(); }, stop);
}

bool SyncedPacer::GrabView(Screen& screen, std::int32_t x, std::int32_t y, Bitmap& into, StopCheck& stop) {
  // Two grabs a short time apart that agree show a view that has stopped redrawing; the
  // later one is kept. At the bound the last grab stands, as after the fixed pause, but
  // nothing shows that it is finished.
  screen.Grab(x, y, into.Width(), into.Height(), into);
  Bitmap later(into.Width(), into.Height());
  for (;;) {
    const std::uint64_t now = clock_.NowMs();
    if (now >= zoomDeadline_ || stop.PumpMessagesAndCheckStop()) return false;
    clock_.Sleep(static_cast<std::uint32_t>(std::min<std::uint64_t>(kSettleIntervalMs, zoomDeadline_ - now)));
    screen.Grab(x, y, later.Width(), later.Height(), later);
    const bool settled = later == into;
    std::swap(into, later);
    if (settled) return true;
  }
}

void SyncedPacer::AfterZoomBack(StopCheck& stop) {
  WaitUntil(DeadlineIn(bound::kAfterZoomBackMs), [this] { return PromptIdle(); }, stop);
}

bool SyncedPacer::AfterExport(Files& files, const WString& path, StopCheck& stop) {
  // The CAD program holds the file open while it writes; once it can be opened without
  // sharing, the export is complete.
  return WaitUntil(DeadlineIn(bound::kAfterExportMs), [&] { return PromptIdle() && files.OpensExclusively(path); },
                   stop);
}

bool CanWatchPrompt(AcadLink& link) {
  // A prompt that reads but is not idle when the pass starts (a CAD program in another
  // language, or one still at work) gives no way to tell when it is done.
  return link.FindAcadTextWnd() != 0 && IsIdlePrompt(link.ReadCmdLine());
}

PacingScope::PacingScope(AcadLink& link, bool synced)
    : link_(link), pacer_(link, link.Time()), asked_(synced), synced_(synced && CanWatchPrompt(link)) {
  if (synced_) link_.UsePacer(&pacer_);
}

}  // namespace sm
