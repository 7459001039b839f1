#pragma once
// Commands for the clipboard and for files that other programs use.
#include <windows.h>

#include "arguments.h"

namespace smdriver {

// The clipboard's CF_UNICODETEXT; "unicode" is false when it holds none.
int CmdClipboard(const Args&);

// Holds a file open as an unfinished export would: others may read it, but neither
// write nor delete it. Prints "held" once open, then keeps it until standard input
// ends (or the process is killed).
int CmdHoldFile(const Args& a);

}  // namespace smdriver
