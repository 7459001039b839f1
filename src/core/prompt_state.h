#pragma once
// What the CAD program's text window tells about its state: whether the command line is
// idle, and whether a variable query's answer can be read yet.
#include "core/text.h"

namespace sm {

// The text after the last line break, trimmed.
WString LastLine(WStringView text);

// The command line waits for a command: its last line is the bare command prompt of a
// Japanese ("コマンド:") or an English ("Command:") CAD program.
bool IsIdlePrompt(WStringView cmdLine);

// The query of varName has been answered: the prompt shows a value between "<" and ">",
// or the history's last line shows the "=" answer of a read-only variable.
bool ShowsAnswer(WStringView varName, WStringView cmdLine, WStringView history);

}  // namespace sm
