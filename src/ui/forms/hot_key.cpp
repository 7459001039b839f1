#include "ui/forms/hot_key.h"

namespace sm::forms {

bool HotKey::Hold(HWND wnd, UINT modifiers, UINT vk) {
  Release();
  if (!RegisterHotKey(wnd, id_, modifiers, vk)) return false;
  wnd_ = wnd;
  return true;
}

void HotKey::Release() {
  if (!wnd_) return;
  UnregisterHotKey(wnd_, id_);
  wnd_ = nullptr;
}

}  // namespace sm::forms
