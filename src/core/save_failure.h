#pragma once
// The message of a save that failed (the drawing list, the picture of the grid): which
// file, and why in the user's words, with what the file system reported.
#include <string_view>

#include "core/text.h"

namespace sm {

// detail is the file layer's report ("the file is read-only", "... failed, error N").
WString SaveFailedMessage(WStringView path, std::string_view detail);

}  // namespace sm
