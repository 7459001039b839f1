#include "ui/forms/save_dialog.h"

#include <commdlg.h>

#include <vector>

namespace sm::forms {

bool AskSavePath(HWND owner, const WString& defaultName, const wchar_t* filter, const wchar_t* defaultExtension,
                 WString& path) {
  std::vector<wchar_t> buffer(32768, L'\0');  // room for a long path
  for (std::size_t i = 0; i < defaultName.size() && i + 1 < buffer.size(); ++i) {
    buffer[i] = static_cast<wchar_t>(defaultName[i]);
  }
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter;
  dialog.lpstrFile = buffer.data();
  dialog.nMaxFile = static_cast<DWORD>(buffer.size());
  dialog.lpstrDefExt = defaultExtension;
  // The working directory is left as it was: the program finds its files by its own path.
  dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_EXPLORER;
  if (!GetSaveFileNameW(&dialog)) return false;
  path.assign(reinterpret_cast<const char16_t*>(buffer.data()));
  return true;
}

}  // namespace sm::forms
