#pragma once
// The scan for one attribute, as tests ask it: the sheet number of ScanTitleBlock without
// extra tags.
#include <string_view>

#include "core/dxf_scan.h"
#include "core/dxf_stream.h"
#include "core/text.h"

namespace sm {

inline WString ScanBlockAttribute(std::string_view fileBytes, WStringView blkName, WStringView attName,
                                  const AnsiDecoder& decodeAnsi, const CodePageDecoder& decodeCodePage = {}) {
  return ScanTitleBlock(fileBytes, blkName, attName, {}, decodeAnsi, decodeCodePage).sheetNumber;
}

inline WString ScanBlockAttribute(ByteSource& source, WStringView blkName, WStringView attName,
                                  const AnsiDecoder& decodeAnsi, const CodePageDecoder& decodeCodePage = {}) {
  return ScanTitleBlock(source, blkName, attName, {}, decodeAnsi, decodeCodePage).sheetNumber;
}

}  // namespace sm
