#pragma once
// Whether the drawing that answered the capture's questions is the one being captured:
// the CAD program's "DWGNAME" answer against the caption of the drawing window that was
// activated. An activation that has not taken effect yet leaves the drawing before it
// answering.
#include "core/text.h"

namespace sm {

// Two file names compared as the Windows file system compares them: unit by unit after
// an ordinal upper-casing of each UTF-16 unit (no locale, no width or accent folding).
bool SameFileName(WStringView a, WStringView b);

// The file-name part of a drawing window's caption: the text after its last "\" or "/"
// (a caption that shows the whole path names the file at its end), trimmed.
WString CaptionFileName(WStringView caption);

// DWGNAME names the drawing captioned `caption`: the two names are the same file name, or
// the same once their extensions are set aside (a drawing opened from a file of another
// format, such as a DXF, keeps the caption of a drawing: "A-101.dwg" answers
// "A-101.dxf"). An empty answer names nothing.
bool DwgNameMatchesCaption(WStringView dwgName, WStringView caption);

}  // namespace sm
