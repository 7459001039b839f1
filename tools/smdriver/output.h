#pragma once
// What the driver prints: one JSON object per line on stdout, failures on stderr.
#include <windows.h>

#include <string>
#include <string_view>

#include "json_output.h"

namespace smdriver {

using tools::JsonValue;

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf8(std::wstring_view text);

// One answer, built field by field in the order it prints.
class Json {
 public:
  Json& Raw(std::string_view key, JsonValue value) {
    value_[std::string(key)] = std::move(value);
    return *this;
  }
  Json& Num(std::string_view key, long long value) { return Raw(key, value); }
  Json& Str(std::string_view key, std::wstring_view value) { return Raw(key, Utf8(value)); }
  Json& Bool(std::string_view key, bool value) { return Raw(key, value); }
  const JsonValue& Value() const { return value_; }
  std::string Text() const { return tools::JsonText(value_); }

 private:
  JsonValue value_ = JsonValue::object();
};


JsonValue RectJson(const RECT& r);

// Written with WriteFile so that the C runtime's text mode never touches the UTF-8 bytes.
void Emit(const std::string& line);

[[noreturn]] void Fail(const std::string& message);

}  // namespace smdriver
