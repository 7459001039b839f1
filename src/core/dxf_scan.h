#pragma once
// The title-block attribute scan over an exported DXF file held in memory.
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/dxf_stream.h"
#include "core/dxf_text.h"
#include "core/text.h"

namespace sm {

// A group-code line in the scanned range that is not a 32-bit decimal integer.
// line is the 0-based line number; the message quotes the line's text.
struct DxfFormatError : std::runtime_error {
  DxfFormatError(std::size_t lineNumber, const std::string& lineText);
  std::size_t line;
};

// Decodes bytes of the system's ANSI code page (used for files without a
// byte-order mark). An empty function stands for code page 1252.
using AnsiDecoder = std::function<WString(std::string_view)>;

// The title-block fields of one export: the sheet number, and one value per extra tag,
// read from the same block reference (the first attribute of that tag in it; empty when
// it has none, or when no sheet number was found).
struct TitleBlockFields {
  WString sheetNumber;
  std::vector<WString> extras;
};

// Reads fileBytes as lines (UTF-8, UTF-16 LE or BE by byte-order mark, otherwise
// decodeAnsi) and scans the pairs after the first line reading "ENTITIES" (any letter
// case) up to the first "ENDSEC" for an attribute tagged attName of a block reference
// named blkName. The sheet number is the value line of the first such attribute as the
// drawing meant it, or empty: every text read (names and values) has its "\U+XXXX" and
// "\M+nXXXX" escapes decoded (DecodeDxfEscapes, with decodeCodePage for the latter).
// Block names are compared exactly, tags without regard to the case of ASCII letters
// ("ztitle" finds "ZTITLE"); empty names are not special here (the caller returns before
// scanning for them). The same scan collects the attributes tagged extraTags (compared as
// attName is, values decoded as the sheet number is) of the reference that gives the sheet
// number: after the sheet number it reads on only to the end of that reference, and a bad
// group code there ends it without an error, so extra tags never change the sheet number.
// Throws DxfFormatError for a bad group code inside the scanned range.
TitleBlockFields ScanTitleBlock(std::string_view fileBytes, WStringView blkName, WStringView attName,
                                const std::vector<WString>& extraTags, const AnsiDecoder& decodeAnsi,
                                const CodePageDecoder& decodeCodePage = {});
// The same scan reading the file from source as it goes, through one small buffer (the
// file is rewound only when it has no line reading "ENTITIES"; a UTF-16 file is read
// whole). Also throws what source throws.
TitleBlockFields ScanTitleBlock(ByteSource& source, WStringView blkName, WStringView attName,
                                const std::vector<WString>& extraTags, const AnsiDecoder& decodeAnsi,
                                const CodePageDecoder& decodeCodePage = {});

}  // namespace sm
