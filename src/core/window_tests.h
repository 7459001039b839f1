#pragma once
// The tests by which the CAD program's windows are recognised: pure functions of a
// window's title, class name and process.
#include <cstdint>
#include <functional>

#include "core/text.h"

namespace sm {

// Titles and class names take part in the tests with at most this many units
// (a buffer of 256 units with a capacity of 255 passed to the platform).
inline constexpr int kWindowTextCapacity = 255;

bool IsAcadMainFrame(WStringView title, WStringView className);

// The title holds "テキスト ウィンドウ" or "Text Window" (a Japanese or an English CAD
// program). `localeEquals` compares two texts of equal length with the user's locale rules.
bool IsAcadTextWindow(WStringView title, WStringView className, std::uint32_t processId,
                      std::uint32_t acadProcessId,
                      const std::function<bool(WStringView, WStringView)>& localeEquals);

bool IsMdiClientClass(WStringView className);
bool IsViewClass(WStringView className);

// The drawing-caption rule: ".DWG" first found at the second character or later, and no
// "DRAWING", both in the ASCII upper-cased caption.
bool IsDrawingCaption(WStringView caption);

}  // namespace sm
