#include "win32/files_and_code_pages.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "win32/wide_text.h"

namespace cadsim {

std::string ReadWholeFile(const WString& path, std::string* error, long long limit) {
  HANDLE f = CreateFileW(W(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) {
    *error = "cannot open the file (error " + std::to_string(GetLastError()) + ")";
    return {};
  }
  LARGE_INTEGER size{};
  GetFileSizeEx(f, &size);
  if (size.QuadPart > limit) {
    CloseHandle(f);
    *error = "file too large";
    return {};
  }
  std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
  DWORD got = 0;
  BOOL ok = bytes.empty() || ReadFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
  CloseHandle(f);
  if (!ok || got != bytes.size()) *error = "cannot read the file";
  return bytes;
}

namespace {

UINT CodePageNumber(const std::string& name) {
  // "ANSI_1252" and the like; "ANSI_932" is Shift-JIS.
  if (name.rfind("ANSI_", 0) == 0) {
    UINT cp = static_cast<UINT>(std::atoi(name.c_str() + 5));
    if (cp && IsValidCodePage(cp)) return cp;
  }
  return CP_ACP;
}

}  // namespace

WString DecodeCodePage(std::string_view bytes, const std::string& codePage) {
  if (bytes.empty()) return {};
  UINT cp = CodePageNumber(codePage);
  int n = MultiByteToWideChar(cp, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring out(n, L'\0');
  MultiByteToWideChar(cp, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), n);
  return WString(out.begin(), out.end());
}

std::optional<std::string> EncodeAnsi(sm::WStringView text) {
  if (text.empty()) return std::string();
  const wchar_t* src = reinterpret_cast<const wchar_t*>(text.data());
  int n = WideCharToMultiByte(CP_ACP, 0, src, static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  if (n <= 0) return std::nullopt;
  std::string out(n, '\0');
  WideCharToMultiByte(CP_ACP, 0, src, static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  // A character the code page lacks comes out as a default or a look-alike ("u" for "ü"):
  // only bytes that read back as the text hold it.
  const int m = MultiByteToWideChar(CP_ACP, 0, out.data(), n, nullptr, 0);
  std::wstring back(m > 0 ? m : 0, L'\0');
  if (m > 0) MultiByteToWideChar(CP_ACP, 0, out.data(), n, back.data(), m);
  if (back != std::wstring_view(src, text.size())) return std::nullopt;
  return out;
}

std::vector<WString> ExpandInputs(const std::vector<WString>& inputs) {
  std::vector<WString> files;
  for (const WString& in : inputs) {
    DWORD attr = GetFileAttributesW(W(in));
    if (attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY)) {
      std::vector<WString> found;
      WString pattern = in + u"\\*.dxf";
      WIN32_FIND_DATAW fd;
      HANDLE h = FindFirstFileW(W(pattern), &fd);
      if (h != INVALID_HANDLE_VALUE) {
        do {
          if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) found.push_back(in + u"\\" + U(fd.cFileName));
        } while (FindNextFileW(h, &fd));
        FindClose(h);
      }
      std::sort(found.begin(), found.end());
      files.insert(files.end(), found.begin(), found.end());
    } else {
      files.push_back(in);
    }
  }
  return files;
}

}  // namespace cadsim
