#pragma once
// Reading values out of the CAD program's command line and history texts.
#include "core/text.h"

namespace sm {

// The trimmed text after the last occurrence of subStr, consuming occurrences from the
// left (so "aa" in "xaaa" leaves "a"); empty when subStr does not occur.
WString TextAfterLast(WStringView subStr, WStringView str);

// The trimmed text strictly between the last "<" and the last ">" of a prompt, or empty.
WString PromptValue(WStringView promptText);

// The value that the prompt gives for `varName`: PromptValue of the rest of the line after
// the name's last occurrence as a word (ASCII letters compared in capitals, as the CAD
// program writes names in capitals whatever case they were typed in). A "<…>" that follows
// another name, or stands before this one, is another variable's answer: empty.
WString PromptValueFor(WStringView varName, WStringView promptText);

// The value after `varName` in the history: the trimmed text strictly between the last "="
// and the last "(" of what follows the name's last occurrence, or empty.
WString HistoryValue(WStringView varName, WStringView historyText);

// The text that queries a system variable: ACADVER and LAYERPMODE (any case) are plain
// commands, everything else goes through a transparent SETVAR.
WString SysVarQuery(WStringView varName);

}  // namespace sm
