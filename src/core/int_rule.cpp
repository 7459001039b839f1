#include "core/int_rule.h"

namespace sm {

namespace {

int DigitValue(char16_t c, int base) {
  int v = -1;
  if (c >= u'0' && c <= u'9') v = c - u'0';
  else if (c >= u'a' && c <= u'f') v = c - u'a' + 10;
  else if (c >= u'A' && c <= u'F') v = c - u'A' + 10;
  return v < base ? v : -1;
}

}  // namespace

std::optional<std::int32_t> ParseInteger(WStringView text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && (text[i] == u' ' || text[i] == u'\t')) ++i;

  bool negative = false;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }

  int base = 10;
  if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
    base = 16;
    i += 2;
  } else if (i < n && (text[i] == u'x' || text[i] == u'X' || text[i] == u'$')) {
    base = 16;
    i += 1;
  }

  if (i == n) return std::nullopt;  // no digits at all ("", "-", "0x", "$")
  // Accumulate in 64 bits and stop as soon as the magnitude leaves the range, so that a long
  // run of digits cannot wrap around into the range again.
  const std::int64_t limit = negative ? std::int64_t{2147483648} : std::int64_t{2147483647};
  std::int64_t magnitude = 0;
  for (; i < n; ++i) {
    const int d = DigitValue(text[i], base);
    if (d < 0) return std::nullopt;
    magnitude = magnitude * base + d;
    if (magnitude > limit) return std::nullopt;
  }
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::optional<bool> ParseBoolean(WStringView text) {
  auto value = ParseInteger(text);
  if (!value) return std::nullopt;
  return *value != 0;
}

WString IntegerText(std::int32_t value) {
  const std::string digits = std::to_string(value);
  return WString(digits.begin(), digits.end());
}

WString BooleanText(bool value) { return value ? u"1" : u"0"; }

}  // namespace sm
