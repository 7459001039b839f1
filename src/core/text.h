#pragma once
// Text helpers shared by every layer. All program text is UTF-16 (std::u16string);
// on Windows a char16_t buffer is the same as a wchar_t one.
#include <cstdint>
#include <string>
#include <string_view>

namespace sm {

using WString = std::u16string;
using WStringView = std::u16string_view;

// Upper-cases the ASCII letters a to z only; everything else is kept.
WString UpperAscii(WStringView text);

// Removes leading and trailing characters with a code of 32 or less.
WString TrimControls(WStringView text);

// 1-based position of the first occurrence, 0 when absent (an empty needle never occurs).
std::size_t PosFirst(WStringView needle, WStringView haystack);

// Lossless conversions for logs, tests and tools (invalid input becomes U+FFFD).
std::string ToUtf8(WStringView text);
WString FromUtf8(std::string_view bytes);

// Part of a path after its last '\' or ':' (the whole text when it has neither).
WString FileNamePart(WStringView path);

// The path with its extension (from the last '.' after the last '\' or ':') replaced
// by newExtension, or newExtension appended when there is none.
WString ReplaceExtension(WStringView path, WStringView newExtension);

}  // namespace sm
