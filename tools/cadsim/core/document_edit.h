#pragma once
// What a drafter's work does to an open drawing, for tests that need a drawing to change
// while it stays open: an edit changes its picture and its title-block values and marks
// the objects as modified; a save takes the marks away.
#include "core/command_line.h"

namespace cadsim {

// Adds a red circle in the middle of the limits (a larger one with every edit) and appends
// "-E<n>" to every attribute value of the model space's inserts; DBMOD gets the objects bit.
// The drawing and its scene become the document's own, so copies of the file keep theirs.
void EditDocument(Document& doc);

// After the drawing was written to its file: DBMOD is 0 again.
void MarkSaved(Document& doc);

// "C:\dir\A-101.dxf" into the folder with its trailing "\" and the file name.
void SplitDrawingPath(const WString& path, WString& folder, WString& fileName);

}  // namespace cadsim
