#pragma once
// The program's UTF-16 strings (char16_t) as the wide strings of the Win32 API (wchar_t,
// also 16 bits on Windows), and back.
#include <cstddef>

#include "core/text.h"

namespace sm::win32 {

inline const wchar_t* Wide(const WString& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }
inline WString FromWide(const wchar_t* text, std::size_t length) {
  return WString(reinterpret_cast<const char16_t*>(text), length);
}

}  // namespace sm::win32
