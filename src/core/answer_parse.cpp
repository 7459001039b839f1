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

namespace {

// A letter, digit or one of the characters that variable names hold besides them.
bool IsNameUnit(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' ||
         c == u'$';
}

}  // namespace

WString PromptValueFor(WStringView varName, WStringView promptText) {
  if (varName.empty()) return WString();
  // Upper-casing ASCII letters keeps every position, so the value comes from the text as shown.
  const WString name = UpperAscii(varName);
  const WString upper = UpperAscii(promptText);
  for (auto at = upper.rfind(name); at != WString::npos; at = at == 0 ? WString::npos : upper.rfind(name, at - 1)) {
    const std::size_t end = at + name.size();
    if ((at > 0 && IsNameUnit(upper[at - 1])) || (end < upper.size() && IsNameUnit(upper[end]))) continue;
    WStringView rest = promptText.substr(end);
    rest = rest.substr(0, rest.find_first_of(u"\r\n"));
    return PromptValue(rest);
  }
  return WString();
}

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
