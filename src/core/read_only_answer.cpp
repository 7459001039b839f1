#include "core/read_only_answer.h"

#include <algorithm>
#include <array>

namespace sm {

namespace {

constexpr std::array<WStringView, 2> kReadOnlyMarks{u"(読み込み専用)", u"(read only)"};

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

WStringView TrimBlanks(WStringView s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The answer part of one history line for `varName`, or nullopt when the line is not one.
std::optional<WString> AnswerOnLine(WStringView varName, WStringView line) {
  if (varName.empty() || line.substr(0, varName.size()) != varName) return std::nullopt;
  WStringView rest = TrimBlanks(line.substr(varName.size()));
  if (rest.empty() || rest.front() != u'=') return std::nullopt;
  rest = TrimBlanks(rest.substr(1));
  for (WStringView mark : kReadOnlyMarks) {
    if (rest.size() >= mark.size() && rest.substr(rest.size() - mark.size()) == mark) {
      return WString(TrimBlanks(rest.substr(0, rest.size() - mark.size())));
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<WString> ReadOnlyAnswer(WStringView varName, WStringView historyText) {
  // Lines from the last one up; CR and LF both end a line.
  std::size_t end = historyText.size();
  while (true) {
    const auto brk = end == 0 ? WStringView::npos : historyText.find_last_of(u"\r\n", end - 1);
    const std::size_t start = brk == WStringView::npos ? 0 : brk + 1;
    if (auto answer = AnswerOnLine(varName, historyText.substr(start, end - start))) return answer;
    if (brk == WStringView::npos) return std::nullopt;
    end = brk;
  }
}

std::optional<std::int32_t> ReadOnlyNumber(WStringView varName, WStringView historyText) {
  const auto answer = ReadOnlyAnswer(varName, historyText);
  if (!answer || answer->empty()) return std::nullopt;
  WStringView digits = *answer;
  const bool negative = digits.front() == u'-';
  if (negative || digits.front() == u'+') digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char16_t c : digits) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
    if (value > 2147483648LL) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > 2147483647LL) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::optional<WString> ReadOnlyText(WStringView varName, WStringView historyText) {
  const auto answer = ReadOnlyAnswer(varName, historyText);
  if (!answer || answer->size() < 2 || answer->front() != u'"' || answer->back() != u'"') return std::nullopt;
  return answer->substr(1, answer->size() - 2);
}

WString LastHistoryLines(WStringView historyText, std::size_t count) {
  // A line break is CR LF, CR or LF; the text after the last break is a line too.
  std::size_t end = historyText.size();
  for (std::size_t lines = 1; lines <= count && end > 0; ++lines) {
    const auto brk = historyText.find_last_of(u"\r\n", end - 1);
    if (brk == WStringView::npos) break;
    if (lines == count) return WString(historyText.substr(brk + 1));
    end = historyText[brk] == u'\n' && brk > 0 && historyText[brk - 1] == u'\r' ? brk - 1 : brk;
  }
  return WString(historyText);
}

}  // namespace sm
