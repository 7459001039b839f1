#include "core/answer_parse.h"

namespace sm {

WString TextAfterLast(WStringView subStr, WStringView str) {
  if (subStr.empty() || str.find(subStr) == WStringView::npos) return WString();
  WStringView rest = str;
  for (auto at = rest.find(subStr); at != WStringView::npos; at = rest.find(subStr)) {
    rest = rest.substr(at + subStr.size());
    if (rest.empty()) break;
  }
  return TrimControls(rest);
}

namespace {

// Characters strictly between the last `open` and the last `close` when close comes later.
WString Between(char16_t open, char16_t close, WStringView text) {
  const auto a = text.rfind(open);
  const auto b = text.rfind(close);
  if (a == WStringView::npos || b == WStringView::npos || b <= a) return WString();
  return TrimControls(text.substr(a + 1, b - a - 1));
}

}  // namespace

WString PromptValue(WStringView promptText) { return Between(u'<', u'>', promptText); }

WString HistoryValue(WStringView varName, WStringView historyText) {
  const WString after = TextAfterLast(varName, historyText);
  return Between(u'=', u'(', after);
}

WString SysVarQuery(WStringView varName) {
  const WString upper = UpperAscii(varName);
  if (upper == u"ACADVER" || upper == u"LAYERPMODE") return WString(varName) + u"\r";
  return u"'SETVAR " + WString(varName) + u"\r";
}

}  // namespace sm
