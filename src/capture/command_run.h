#pragma once
// The drafter's command on open drawings, one drawing after the other: each is activated
// as the capture activates it, gets the LISP file's load and the command, and is read for
// its result once the CAD program is idle again. The run looks and stops like a capture
// pass (its progress, its stop, its clean-up); the rules of what is sent and how a result
// is read are core/command_run_rules.h.
#include <cstddef>
#include <vector>

#include "capture/capture_context.h"
#include "core/command_run_rules.h"

namespace sm {

// What the run needs of the main window beyond a pass's progress and stop.
class CommandRunUi {
 public:
  virtual ~CommandRunUi() = default;
  // Entry `index` of the drawing list has its result (once per drawing of the run, in order;
  // those not reached get CommandResult::Kind::Stopped).
  virtual void CommandResultKnown(std::size_t index, const CommandResult& result) = 0;
  // A dialog of the CAD program is up: the drafter is asked to answer it and then press OK.
  // Returns once they did.
  virtual void AskToAnswerCadDialog() = 0;
  // The CAD program's command line cannot be read (another language, no text window):
  // nothing was sent.
  virtual void CannotReadCadPrompt() = 0;
};

struct CommandRunOrder {
  std::vector<std::size_t> drawings;  // entries of the drawing list, in the order they run
  WString lispFile;                   // "LispFileName": loaded first in each drawing when set
  WString command;                    // "LispCommand"
  std::int32_t timeoutSec = kDefaultCommandTimeoutSec;  // "CommandTimeoutSec"
};

// SpeedButton2Click and the context menu's command entries. One result per entry of
// order.drawings; empty when nothing was sent (no command, no CAD program, a prompt that
// cannot be read).
std::vector<CommandResult> RunCommandOnDrawings(CaptureContext& ctx, CommandRunUi& ui, const CommandRunOrder& order);

}  // namespace sm
