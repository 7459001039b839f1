#pragma once
// Figures about a process and the system it runs on: memory, GDI and USER objects, code page.
#include <windows.h>

#include "arguments.h"

namespace smdriver {

// The working set of another process as Windows reports it (bytes).
int CmdMemory(const Args& a);

// What Windows counts against another process: GDI and USER objects, memory, handles.
// A count that the system does not give comes out as null (Wine's GetGuiResources is a
// stub that answers 0, and a process with windows never has 0 USER objects), so that a
// missing figure is never read as a real zero. "windows" counts the process's windows
// (top-level and descendants), a USER figure that every system can give.
int CmdResources(const Args& a);

int CmdAcp(const Args&);

}  // namespace smdriver
