#pragma once
// A system-wide hot key held by one window for as long as this object holds it
// (RegisterHotKey, UnregisterHotKey). While held, the key's key-down reaches that window as
// WM_HOTKEY and no other program, whichever has the keyboard.
#include <windows.h>

namespace sm::forms {

class HotKey {
 public:
  explicit HotKey(int id) : id_(id) {}
  ~HotKey() { Release(); }
  HotKey(const HotKey&) = delete;
  HotKey& operator=(const HotKey&) = delete;

  // False when the key cannot be had (another program holds it).
  bool Hold(HWND wnd, UINT modifiers, UINT vk);
  void Release();
  bool Held() const { return wnd_ != nullptr; }
  // Whether a WM_HOTKEY's wParam names this key.
  bool Is(WPARAM id) const { return static_cast<int>(id) == id_; }

 private:
  int id_;
  HWND wnd_ = nullptr;
};

}  // namespace sm::forms
