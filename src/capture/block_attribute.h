#pragma once
// Reads the title block of the CAD program's active drawing by having the CAD program
// export it as DXF beside the executable and scanning that file.
#include <stdexcept>
#include <string>

#include "capture/cad_leftovers.h"
#include "core/dxf_scan.h"
#include "core/text.h"
#include "core/title_block_read.h"
#include "link/acad_link.h"
#include "link/stop_check.h"
#include "platform/services.h"

namespace sm {

// The exported file exists but could not be opened or read, or has a line longer than
// the streaming reader takes (StreamLines::kMaxLineBytes).
struct DxfReadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The answer that ends the export's typed-ahead input and gives the CAD program its file
// dialogs back.
inline constexpr char16_t kFiledia1Command[] = u"'FILEDIA 1\r";

// The file the CAD program writes: the executable's path with ".dxf".
WString DxfPathFor(Files& files);

// The title-block scan over the file at path, opened through files and read through one
// small buffer as it goes: the one read path of the capture and of dxfscan. Gives the
// sheet number (the value of the first attribute tagged AttName of a reference to the
// block BlkName) and the attributes tagged extraTags of that same reference, in one pass
// over the file. Raises DxfReadError when the file cannot be opened or read or has a line
// longer than the reader's bound, DxfFormatError for a group-code line that is not an
// integer.
TitleBlockFields ScanTitleBlockFile(ReadOnlyFiles& files, const WString& path, WStringView BlkName,
                                    WStringView AttName, const std::vector<WString>& extraTags);

// The title-block fields of the active drawing through its export, and how they were read
// (core/title_block_read.h): not read when the CAD program is gone, the old export could
// not be deleted, no export arrived or none known to be complete (what an export not
// known to be complete holds is given all the same), or the file could not be opened or
// read or the reader failed on it; empty block or attribute names read nothing without
// value. Raises nothing of the file's.
TitleBlockRead ReadTitleBlockFields(AcadLink& link, Files& files, WStringView BlkName, WStringView AttName,
                                    const std::vector<WString>& extraTags, StopCheck& stop, CadLeftovers& left);

}  // namespace sm
