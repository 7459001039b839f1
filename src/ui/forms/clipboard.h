#pragma once
// Text onto the system clipboard.
#include <windows.h>

#include "core/text.h"

namespace sm::forms {

// Replaces the clipboard's contents with the text as CF_UNICODETEXT. False when another
// program keeps the clipboard open or the memory cannot be had; the clipboard is then
// left as it was, or empty when it was already emptied.
bool PutUnicodeText(HWND owner, WStringView text);

}  // namespace sm::forms
