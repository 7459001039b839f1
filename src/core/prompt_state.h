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

// The query of varName has been answered: the prompt shows a value between "<" and ">"
// after the variable's name ("LIMMIN の新しい値を入力 <0.0000,0.0000>: ", "Enter new value
// for LIMMIN <0.0000,0.0000>: "), or the history's last line shows the variable's "=" answer
// ("SCREENSIZE = 1280.0000,1024.0000 (読み込み専用)" or "(read only)"). The name is compared
// in ASCII capitals.
bool ShowsAnswer(WStringView varName, WStringView cmdLine, WStringView history);

}  // namespace sm
