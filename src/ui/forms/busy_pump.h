#pragma once
// The message pump of a window that is busy inside one of its handlers: it keeps the
// windows painted and answering, but drops the user's input, except the mouse on the one
// control that may still be used (a stop button) and the requests to close a window (its
// close box, Alt+F4), which the window handles as it sees fit.
#include <windows.h>

namespace sm::forms {

// Handles the messages waiting now and returns. False when a WM_QUIT came: it is put
// back for the outer loop, and the busy work should end.
bool PumpWhileBusy(HWND stillUsable);

}  // namespace sm::forms
