#include "clipboard_and_files.h"

#include <cwchar>
#include <string>

#include "output.h"

namespace smdriver {

int CmdClipboard(const Args&) {
  bool opened = false;
  for (int attempt = 0; attempt < 50 && !opened; ++attempt) {
    opened = OpenClipboard(nullptr) != FALSE;
    if (!opened) Sleep(20);
  }
  if (!opened) Fail("OpenClipboard failed: " + std::to_string(GetLastError()));
  std::wstring text;
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  if (data) {
    if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data))) {
      text.assign(units, wcsnlen(units, GlobalSize(data) / sizeof(wchar_t)));
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  Emit(Json().Bool("unicode", data != nullptr).Str("text", text).Text());
  return 0;
}

int CmdHoldFile(const Args& a) {
  const std::wstring& path = a.At(0, "file");
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) Fail("cannot open " + Utf8(path) + ", error " + std::to_string(GetLastError()));
  Emit(Json().Str("held", path).Text());
  char buffer[256];
  DWORD read = 0;
  while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &read, nullptr) && read > 0) {
  }
  CloseHandle(file);
  return 0;
}

}  // namespace smdriver
