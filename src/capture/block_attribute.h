#pragma once
// Reads one title-block attribute of the CAD program's active drawing by having the CAD
// program export it as DXF beside the executable and scanning that file.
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

// The attribute scan over the file at path, opened through files and read through one
// small buffer as it goes: the one read path of the capture and of dxfscan. Raises
// DxfReadError when the file cannot be opened or read or has a line longer than the
// reader's bound, DxfFormatError for a group-code
// line that is not an integer.
WString ScanBlockAttributeFile(ReadOnlyFiles& files, const WString& path, WStringView BlkName,
                               WStringView AttName);

// The same, also reading the attributes tagged extraTags of the reference that gives the
// sheet number, in the same pass over the file.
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

// The title-block fields of the active drawing: the sheet number as GetBlockAttribute gives
// it and one value per extra tag (all empty when nothing was read). Raises as GetBlockAttribute.
TitleBlockFields GetTitleBlockFields(AcadLink& link, Files& files, WStringView BlkName, WStringView AttName,
                                     const std::vector<WString>& extraTags, StopCheck& stop, CadLeftovers& left);
// Outside a pass: nothing stops the waits, and nothing is left over for anyone.
TitleBlockFields GetTitleBlockFields(AcadLink& link, Files& files, WStringView BlkName, WStringView AttName,
                                     const std::vector<WString>& extraTags);

// The value of the first matching attribute, or empty. Raises DxfReadError, or
// DxfFormatError for a group-code line that is not an integer. The export's waits answer to
// `stop`; `left` notes what the CAD program was sent and has not finished (FILEDIA at 0,
// the export's wait), for the clean-up of a pass that ends in the middle.
WString GetBlockAttribute(AcadLink& link, Files& files, WStringView BlkName, WStringView AttName, StopCheck& stop,
                          CadLeftovers& left);
// Outside a pass: nothing stops the waits, and nothing is left over for anyone.
WString GetBlockAttribute(AcadLink& link, Files& files, WStringView BlkName, WStringView AttName);

}  // namespace sm
