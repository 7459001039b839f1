#include "ui/forms/clipboard.h"

#include <cstring>

namespace sm::forms {
namespace {

// OpenClipboard .. CloseClipboard.
class OpenedClipboard {
 public:
  explicit OpenedClipboard(HWND owner) {
    // Another program may hold the clipboard for a moment (a clipboard viewer reading it).
    for (int attempt = 0; attempt < 10 && !open_; ++attempt) {
      open_ = ::OpenClipboard(owner) != FALSE;
      if (!open_) ::Sleep(20);
    }
  }
  ~OpenedClipboard() {
    if (open_) ::CloseClipboard();
  }
  OpenedClipboard(const OpenedClipboard&) = delete;
  OpenedClipboard& operator=(const OpenedClipboard&) = delete;
  bool IsOpen() const { return open_; }

 private:
  bool open_ = false;
};

// Movable global memory that is freed unless the clipboard has taken it over.
class GlobalBlock {
 public:
  explicit GlobalBlock(SIZE_T bytes) : memory_(::GlobalAlloc(GMEM_MOVEABLE, bytes)) {}
  ~GlobalBlock() {
    if (memory_) ::GlobalFree(memory_);
  }
  GlobalBlock(const GlobalBlock&) = delete;
  GlobalBlock& operator=(const GlobalBlock&) = delete;
  HGLOBAL Get() const { return memory_; }
  // After a successful SetClipboardData the system owns the memory.
  void Release() { memory_ = nullptr; }

 private:
  HGLOBAL memory_;
};

// GlobalLock .. GlobalUnlock.
class LockedBlock {
 public:
  explicit LockedBlock(HGLOBAL memory) : memory_(memory), data_(::GlobalLock(memory)) {}
  ~LockedBlock() {
    if (data_) ::GlobalUnlock(memory_);
  }
  LockedBlock(const LockedBlock&) = delete;
  LockedBlock& operator=(const LockedBlock&) = delete;
  void* Data() const { return data_; }

 private:
  HGLOBAL memory_;
  void* data_;
};

}  // namespace

bool PutUnicodeText(HWND owner, WStringView text) {
  const SIZE_T bytes = (text.size() + 1) * sizeof(char16_t);
  GlobalBlock block(bytes);
  if (!block.Get()) return false;
  {
    LockedBlock locked(block.Get());
    if (!locked.Data()) return false;
    std::memcpy(locked.Data(), text.data(), text.size() * sizeof(char16_t));
    static_cast<char16_t*>(locked.Data())[text.size()] = u'\0';
  }
  OpenedClipboard clipboard(owner);
  if (!clipboard.IsOpen() || !::EmptyClipboard()) return false;
  if (!::SetClipboardData(CF_UNICODETEXT, block.Get())) return false;
  block.Release();
  return true;
}

}  // namespace sm::forms
