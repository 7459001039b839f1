#pragma once
// Commands that read or match a showing popup menu.
#include <windows.h>

#include "arguments.h"

namespace smdriver {

int CmdMenuItems(const Args& a);

// Under Wine no process can read another's menu items, so the showing menu is compared
// pixel for pixel with a menu of the expected captions that this process shows at the
// same place with the same system font. A caption "-" stands for a separator, a leading
// "~" for a grayed entry, a leading ">" for an entry that opens a submenu.
// The program's menu is closed (Escape) before this process shows its own.
int CmdMenuMatch(const Args& a);

}  // namespace smdriver
