#pragma once
#include <windows.h>

#include "core/command_line.h"

namespace cadsim {

// Draws the document's scene as its view shows it, into a device context of the view's size.
void PaintDocument(HDC dc, const RECT& area, const Document& doc, COLORREF background);

}  // namespace cadsim
