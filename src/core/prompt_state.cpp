#include "core/prompt_state.h"

#include "core/answer_parse.h"

namespace sm {

WString LastLine(WStringView text) {
  // A text that ends in a line break has finished its last line: look before the break.
  const WString trimmed = TrimControls(text);
  const auto brk = trimmed.find_last_of(u"\r\n");
  return brk == WString::npos ? trimmed : TrimControls(WStringView(trimmed).substr(brk + 1));
}

bool IsIdlePrompt(WStringView cmdLine) {
  const WString last = LastLine(cmdLine);
  return last == u"コマンド:" || last == u"Command:";
}

bool ShowsAnswer(WStringView varName, WStringView cmdLine, WStringView history) {
  // The CAD program writes the name in capitals whatever case it was typed in. A value
  // that follows another name (the prompt of the query before, not yet cancelled) is not
  // this query's answer.
  const WString name = UpperAscii(varName);
  return !PromptValueFor(name, cmdLine).empty() ||
         !HistoryValue(name, UpperAscii(LastLine(history))).empty();
}

}  // namespace sm
