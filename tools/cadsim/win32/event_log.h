#pragma once
// The JSON-lines event log that the end-to-end tests read: one object per line, each with
// "t", the milliseconds since the simulator started on a monotonic clock, and "event".
#include <windows.h>

#include <cstdio>
#include <string>

#include "core/text.h"

namespace cadsim {

// Builds one JSON object field by field.
class JsonLine {
 public:
  JsonLine& Str(const char* key, sm::WStringView value);
  JsonLine& Str(const char* key, std::string_view utf8);
  JsonLine& Num(const char* key, long long value);
  JsonLine& Bool(const char* key, bool value);
  JsonLine& Real(const char* key, double value);
  JsonLine& Handle(const char* key, HWND wnd) { return Num(key, static_cast<long long>(reinterpret_cast<INT_PTR>(wnd))); }
  const std::string& Body() const { return body_; }

 private:
  void Key(const char* key);
  std::string body_;
};

// Control characters come out as \u0003-style escapes, except \r \n \t.
std::string JsonEscape(std::string_view utf8);

class EventLog {
 public:
  ~EventLog();
  bool Open(const sm::WString& path);
  void Write(const char* event, const JsonLine& fields = JsonLine());

 private:
  std::FILE* file_ = nullptr;
  LARGE_INTEGER start_{}, frequency_{};
};

}  // namespace cadsim
