#pragma once
// The standard Save As dialog (GetSaveFileNameW), asking before it overwrites a file.
#include <windows.h>

#include "core/text.h"

namespace sm::forms {

// filter is the dialog's pairs of description and pattern, each ending in '\0'. False
// when the user cancels.
bool AskSavePath(HWND owner, const WString& defaultName, const wchar_t* filter, const wchar_t* defaultExtension,
                 WString& path);

}  // namespace sm::forms
