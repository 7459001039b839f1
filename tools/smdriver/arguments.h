#pragma once
// A command's arguments: positional values and "--name value" options.
#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "output.h"

namespace smdriver {

struct Args {
  std::vector<std::wstring> positional;
  std::map<std::wstring, std::wstring> options;  // "--name value", or "--flag" -> ""

  bool Has(const wchar_t* name) const { return options.count(name) > 0; }
  std::wstring Opt(const wchar_t* name, const std::wstring& fallback = L"") const {
    auto it = options.find(name);
    return it == options.end() ? fallback : it->second;
  }
  const std::wstring& At(size_t i, const char* what) const {
    if (i >= positional.size()) Fail(std::string("missing argument: ") + what);
    return positional[i];
  }
};

Args ParseArgs(int argc, wchar_t** argv, int first);

long long ParseInt(const std::wstring& text, const char* what);

HWND ParseHwnd(const std::wstring& text);

DWORD TimeoutMs(const Args& args, DWORD fallback);

}  // namespace smdriver
