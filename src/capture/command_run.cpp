#include "capture/command_run.h"

#include <algorithm>

#include "capture/pass_activation.h"
#include "capture/pass_clean_up.h"
#include "capture/pass_stop.h"
#include "core/prompt_state.h"
#include "link/synced_pacer.h"

namespace sm {

namespace {

using Kind = CommandResult::Kind;

// How a drawing's command ended for the run: it goes on, or the CAD program stopped
// answering (nothing more is sent), or one of its dialogs is up (the drafter answers it).
enum class After { GoOn, Silent, Dialog };

// The class of a Windows dialog box.
constexpr char16_t kDialogClass[] = u"#32770";

struct CommandRun {
  CaptureContext& ctx;
  CommandRunUi& ui;
  const CommandRunOrder& order;
  PassStop stop;
  // The waits for a command pump the window and take note of a stop, but a stop never cuts
  // them: the command at work is let finish within its bound.
  PumpOnly pump{stop};
  CadLeftovers left;

  CommandRun(CaptureContext& c, CommandRunUi& u, const CommandRunOrder& o) : ctx(c), ui(u), order(o), stop(c.ui) {}

  WindowServices& Win() { return ctx.os.windows; }
  Clock& Time() { return ctx.os.clock; }
  AcadLink& Link() { return ctx.link; }

  // A modal dialog disables the main window; a warning box of the CAD program's own (a
  // dialog-class window of its process) may come up without its owner.
  bool CadShowsDialog() {
    auto& win = Win();
    const Hwnd frame = Link().AcadWnd;
    if (!win.IsEnabled(frame)) return true;
    const std::uint32_t pid = win.ProcessIdOf(frame);
    bool found = false;
    win.EnumTopLevel([&](Hwnd wnd) {
      if (win.ProcessIdOf(wnd) != pid || !win.IsVisible(wnd)) return true;
      found = win.ClassName(wnd, 16) == kDialogClass;
      return !found;
    });
    return found;
  }

  // One look: gone, under a dialog, answering a short WM_NULL, and its prompt when it answers
  // (a text read from a thread that does not answer would only wait).
  CadLook Look() {
    CadLook look;
    const Hwnd cad = Link().AcadWnd;
    look.exists = Win().IsWindow(cad);
    if (!look.exists) return look;
    look.dialog = CadShowsDialog();
    if (look.dialog) return look;
    look.answers = Win().AnswersNull(cad, kNullAnswerMs);
    if (look.answers) look.prompt = Link().ReadCmdLine();
    return look;
  }

  // Until the command sent at enterAt is done, waits for input, is past its bound, or the
  // CAD program went away or shows a dialog.
  CommandState WaitForCommand(std::uint64_t enterAt, WString& prompt) {
    CommandWatch watch(enterAt, order.timeoutSec);
    for (;;) {
      const CadLook look = Look();
      const CommandState state = watch.Look(look, Time().NowMs());
      if (state != CommandState::Working) {
        prompt = look.prompt;
        return state;
      }
      pump.PumpMessagesAndCheckStop();
      // A look that waited for the WM_NULL has taken its time already.
      if (look.answers) Time().Sleep(kPollIntervalMs);
    }
  }

  // Until the prompt is idle with the CAD program answering and no dialog up, at most boundMs.
  bool WaitForIdle(std::uint32_t boundMs) {
    const std::uint64_t deadline = Time().NowMs() + boundMs;
    for (;;) {
      const CadLook look = Look();
      if (!look.exists) return false;
      if (!look.dialog && look.answers && IsIdlePrompt(look.prompt)) return true;
      if (Time().NowMs() >= deadline) return false;
      pump.PumpMessagesAndCheckStop();
      if (look.answers || look.dialog) Time().Sleep(kPollIntervalMs);
    }
  }

  // Two cancels end a prompt and a routine alike; the run goes on once the prompt is idle
  // again, or after the wait an activation may take.
  void Cancel() {
    Link().SendTypedAhead(u"\003\003");
    WaitForIdle(bound::kAfterActivationMs);
  }

  // Sends one text and waits for it; `before` is the history before this drawing's first text.
  After SendAndWait(const WString& text, const WString& before, CommandResult& result) {
    const CadLook look = Look();
    if (look.dialog) {
      result = CommandResult::Of(Kind::Dialog);
      return After::Dialog;
    }
    left.busyBound = bound::kAfterActivationMs;
    if (!look.exists || !Link().SendCommand(text, pump)) {
      result = CommandResult::Of(Kind::NoAnswer);
      return After::Silent;
    }
    WString prompt;
    switch (WaitForCommand(Time().NowMs(), prompt)) {
      case CommandState::Working:
      case CommandState::Done: {
        WString line = FailureLine(HistorySince(before, Link().ReadHistory()));
        result = line.empty() ? CommandResult::Of(Kind::Ok) : CommandResult::Of(Kind::Failed, std::move(line));
        return After::GoOn;
      }
      case CommandState::WaitsForInput:
        result = CommandResult::Of(Kind::WaitsForInput, LastLine(prompt));
        Cancel();
        return After::GoOn;
      case CommandState::TimedOut:
        result = CommandResult::Of(Kind::TimedOut);
        Cancel();
        return After::GoOn;
      case CommandState::NoAnswer:
        result = CommandResult::Of(Kind::NoAnswer);
        return After::Silent;
      case CommandState::Dialog:
        result = CommandResult::Of(Kind::Dialog);
        return After::Dialog;
    }
    return After::GoOn;
  }

  // One drawing: activated, the LISP file loaded when one is set, the command sent. A stop
  // seen before a text goes out leaves the drawing not reached.
  After RunOnDrawing(const TDwgDoc& doc, CommandResult& result) {
    result = CommandResult::Of(Kind::Stopped);
    // A drawing closed since it was listed is not reached: its handle leads nowhere.
    if (!Win().IsWindow(doc.Hnd)) return After::GoOn;
    ActivateForPass(ctx, doc.Hnd, stop, left);
    if (stop.PumpMessagesAndCheckStop()) return After::GoOn;
    const WString before = Link().ReadHistory();
    if (!order.lispFile.empty()) {
      const After after = SendAndWait(LispLoadText(order.lispFile), before, result);
      if (after != After::GoOn || result.kind != Kind::Ok) return after;
      if (stop.PumpMessagesAndCheckStop()) {
        result = CommandResult::Of(Kind::Stopped);
        return After::GoOn;
      }
    }
    return SendAndWait(LispCommandText(order.command), before, result);
  }

  // FILEDIA 0 for the run, so that a command that would open a file dialog asks on the
  // command line as in a script; the clean-up sets it back when it was on.
  void TurnFileDialogsOff() {
    const WString filedia = Link().GetSysVar(u"FILEDIA", pump);
    if (filedia == u"0") return;
    left.filediaToRestore = true;
    Link().SendCommand(u"FILEDIA 0\r", pump);
  }
};

// The prompt must be read to know when a command is done: the idle prompt of a CAD program
// in a language the program reads, within the wait a command gets before it is sent.
bool CanReadPrompt(CaptureContext& ctx) {
  auto& clock = ctx.os.clock;
  const std::uint64_t deadline = clock.NowMs() + bound::kBeforeCommandMs;
  for (;;) {
    if (IsIdlePrompt(ctx.link.ReadCmdLine())) return true;
    if (clock.NowMs() >= deadline) return false;
    clock.Sleep(kPollIntervalMs);
  }
}

}  // namespace

std::vector<CommandResult> RunCommandOnDrawings(CaptureContext& ctx, CommandRunUi& ui, const CommandRunOrder& order) {
  if (order.command.empty() || order.drawings.empty()) return {};
  for (std::size_t index : order.drawings) {
    if (index >= ctx.DwgDocs.size()) return {};
  }
  auto& win = ctx.os.windows;
  auto& link = ctx.link;
  if (!BringCadForPass(ctx)) return {};
  if (!CanReadPrompt(ctx)) {
    ui.CannotReadCadPrompt();
    win.SetForegroundWindow(ctx.ui.FormHandle());
    return {};
  }
  const Hwnd previous = win.MdiGetActive(link.MdiClientWnd);
  const PacingScope pacing(link, ctx.settings.SyncFlag);

  std::vector<CommandResult> results(order.drawings.size(), CommandResult::Of(Kind::Stopped));
  CommandRun run(ctx, ui, order);
  {
    PassScope scope(ctx.ui, static_cast<std::int32_t>(order.drawings.size()));
    if (pacing.FellBack()) ctx.ui.PassOnFixedPauses();
    After after = After::GoOn;
    std::size_t k = 0;
    bool failed = false;
    try {
      run.TurnFileDialogsOff();
      for (; k < order.drawings.size() && after == After::GoOn && !run.stop.PumpMessagesAndCheckStop(); ++k) {
        const std::size_t index = order.drawings[k];
        ctx.ui.PassWorksOn(static_cast<std::int32_t>(k), ctx.DwgDocs[index].Name);
        after = run.RunOnDrawing(ctx.DwgDocs[index], results[k]);
        ui.CommandResultKnown(index, results[k]);
      }
    } catch (...) {
      // Whatever went wrong, the drawings not reached say so and the CAD program is cleaned up.
      failed = true;
    }
    for (; k < order.drawings.size(); ++k) ui.CommandResultKnown(order.drawings[k], results[k]);

    bool mayFinish = after != After::Silent;
    if (after == After::Dialog) {
      ui.AskToAnswerCadDialog();
      // Nothing goes to a CAD program that still shows its dialog or went away meanwhile.
      mayFinish = run.WaitForIdle(run.left.busyBound) || (win.IsWindow(link.AcadWnd) && !run.CadShowsDialog());
    }
    const bool interrupted = failed || after != After::GoOn || run.stop.WasAsked();
    if (run.stop.WasAsked() || failed) ctx.ui.PassCleaningUp();
    if (mayFinish) {
      try {
        FinishWithCadProgram(ctx, run.left, run.pump, interrupted, previous);
      } catch (...) {
        // A clean-up that fails sends nothing twice.
      }
    }
  }
  win.SetForegroundWindow(ctx.ui.FormHandle());
  return results;
}

}  // namespace sm
