#pragma once
// The simulator's files and code pages: reading a drawing, decoding and encoding the
// ANSI code page of old DXF files, and the drawing files named on the command line.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"

namespace cadsim {

using sm::WString;

// The file's bytes; *error says why not (missing, unreadable, larger than limit bytes).
std::string ReadWholeFile(const WString& path, std::string* error, long long limit = 256LL * 1024 * 1024);

WString DecodeCodePage(std::string_view bytes, const std::string& codePage);

// Nothing when the code page cannot hold the text as it is.
std::optional<std::string> EncodeAnsi(sm::WStringView text);

std::vector<WString> ExpandInputs(const std::vector<WString>& inputs);

}  // namespace cadsim
