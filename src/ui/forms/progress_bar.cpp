#include "ui/forms/progress_bar.h"

#include <commctrl.h>

namespace sm::forms {

void ProgressBar::Create(Window& parent, const DesignRect& bounds) {
  CreateControl(PROGRESS_CLASSW, 0, 0, parent, bounds);
}

// PBM_SETRANGE32 takes the whole int range; PBM_SETRANGE stops at 65535.
void ProgressBar::SetRange(int maximum) {
  if (Handle()) SendMessageW(Handle(), PBM_SETRANGE32, 0, maximum);
}

void ProgressBar::SetPosition(int position) {
  if (Handle()) SendMessageW(Handle(), PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

}  // namespace sm::forms
