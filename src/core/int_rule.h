#pragma once
// How the settings file and the settings dialog read numbers: the one rule for every
// integer and Boolean that a user can type or edit by hand.
#include <cstdint>
#include <optional>

#include "core/text.h"

namespace sm {

// Optional leading blanks (space or tab), an optional "+" or "-", then decimal digits, or
// hexadecimal digits after "0x", "0X", "x", "X" or "$"; nothing may follow the number and it
// must fit a 32-bit signed integer. Anything else yields nothing, so that the caller keeps
// the value it had.
std::optional<std::int32_t> ParseInteger(WStringView text);

// A Boolean is an integer by the rule above: non-zero is true. Words such as "true" are
// not numbers and yield nothing.
std::optional<bool> ParseBoolean(WStringView text);

// Decimal text, "-" in front of negative numbers.
WString IntegerText(std::int32_t value);
WString BooleanText(bool value);  // "1" or "0"

}  // namespace sm
