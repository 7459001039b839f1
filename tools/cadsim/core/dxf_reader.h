#pragma once
// Reads an ASCII DXF file into a Drawing. Every malformed input ends in a DxfError whose
// message names the line; nothing is trusted about counts or sizes in the file.
#include <functional>
#include <string_view>

#include "core/dxf_model.h"

namespace cadsim {

// Turns the bytes of a value line into text for files older than AC1021, which are written
// in the code page named by $DWGCODEPAGE ("ANSI_1252", "ANSI_932", ...). The Win32 host
// passes the system's converter; the default takes the bytes as Latin-1.
using LegacyDecoder = std::function<WString(std::string_view bytes, const std::string& codePage)>;

struct ReadOptions {
  LegacyDecoder legacyDecoder;   // empty: Latin-1
  int maxBlockDepth = 16;        // used by the flattening, kept here so callers set one thing
};

Drawing ReadDxf(std::string_view bytes, const ReadOptions& options = {});

// Latin-1 stand-in for the ANSI code page; also what the tests use.
WString DecodeLatin1(std::string_view bytes);

// Plain text of an MTEXT value: paragraph breaks become line feeds, formatting codes go.
WString StripMTextFormatting(const WString& text);

// TEXT control codes: %%d, %%p, %%c become their symbols, %%u and %%o vanish.
WString DecodeTextControlCodes(const WString& text);

}  // namespace cadsim
