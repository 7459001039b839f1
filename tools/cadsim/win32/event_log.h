#pragma once
// The JSON-lines event log that the end-to-end tests read: one object per line, each with
// "t", the milliseconds since the simulator started on a monotonic clock, and "event".
#include <windows.h>

#include <cstdio>
#include <string>

#include "core/text.h"
#include "json_output.h"

namespace cadsim {

// The fields of one log line, in the order they are set.
class JsonLine {
 public:
  JsonLine& Str(const char* key, sm::WStringView value) { return Str(key, sm::ToUtf8(value)); }
  JsonLine& Str(const char* key, std::string_view utf8) { return Set(key, std::string(utf8)); }
  JsonLine& Num(const char* key, long long value) { return Set(key, value); }
  JsonLine& Bool(const char* key, bool value) { return Set(key, value); }
  JsonLine& Real(const char* key, double value) { return Set(key, value); }
  JsonLine& Handle(const char* key, HWND wnd) { return Num(key, static_cast<long long>(reinterpret_cast<INT_PTR>(wnd))); }
  const tools::JsonValue& Fields() const { return fields_; }

 private:
  JsonLine& Set(const char* key, tools::JsonValue value) {
    fields_[key] = std::move(value);
    return *this;
  }
  tools::JsonValue fields_ = tools::JsonValue::object();
};

class EventLog {
 public:
  ~EventLog();
  bool Open(const sm::WString& path);
  void Write(const char* event, const JsonLine& fields = JsonLine());
  // Microseconds on the log's clock, for the time a message took (HandlingTime).
  long long NowUs() const;

 private:
  std::FILE* file_ = nullptr;
  LARGE_INTEGER start_{}, frequency_{};
};

// Logs "handled" with the time from its making to its end: how long the sender of a message
// waited for this program's answer, which the benchmarks take apart from their own time.
class HandlingTime {
 public:
  HandlingTime(EventLog& log, const char* message) : log_(log), message_(message), startUs_(log.NowUs()) {}
  ~HandlingTime() {
    log_.Write("handled", JsonLine().Str("of", std::string_view(message_)).Num("us", log_.NowUs() - startUs_));
  }
  HandlingTime(const HandlingTime&) = delete;
  HandlingTime& operator=(const HandlingTime&) = delete;

 private:
  EventLog& log_;
  const char* message_;
  long long startUs_;
};

}  // namespace cadsim
