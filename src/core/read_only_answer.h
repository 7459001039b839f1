#pragma once
// Read-only variables answer in the history: "DBMOD = 0 (読み込み専用)" or, for a text,
// 'DWGPREFIX = "C:\図面 (2024)\" (読み込み専用)' ("(read only)" in English). A folder
// may hold blanks, brackets, "=" and any character, so a text value is everything between
// the first and the last double quote after the "=".
#include <cstdint>
#include <optional>

#include "core/text.h"

namespace sm {

// The whole answer after "=" on the history's last line that starts with `varName` and
// "=" (blanks allowed around it), with its read-only mark taken off; nullopt when no such
// line ends in the mark.
std::optional<WString> ReadOnlyAnswer(WStringView varName, WStringView historyText);

// A whole number (optional sign, decimal digits, 32-bit); nullopt for anything else.
std::optional<std::int32_t> ReadOnlyNumber(WStringView varName, WStringView historyText);

// The text between the first and the last double quote; nullopt unless the answer starts
// with a quote and ends with another one.
std::optional<WString> ReadOnlyText(WStringView varName, WStringView historyText);

// The history's last `count` lines. A query's answer is among the last lines right after
// it (the echo of the query, the answer, the cancel); an answer further up belongs to an
// earlier query, perhaps of another drawing, and must not be taken for this one.
WString LastHistoryLines(WStringView historyText, std::size_t count);

}  // namespace sm
