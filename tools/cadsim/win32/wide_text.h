#pragma once
// The core's UTF-16 text as the Win32 API's wchar_t and back (both are UTF-16 on Windows).
#include "core/text.h"

namespace cadsim {

using sm::WString;

inline const wchar_t* W(const WString& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }
inline WString U(const wchar_t* s) { return WString(reinterpret_cast<const char16_t*>(s)); }

}  // namespace cadsim
