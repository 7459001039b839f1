#include "win32/event_log.h"

namespace cadsim {

std::string JsonEscape(std::string_view utf8) {
  std::string out;
  for (char ch : utf8) {
    unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += ch;
        }
    }
  }
  return out;
}

void JsonLine::Key(const char* key) {
  body_ += ",\"";
  body_ += key;
  body_ += "\":";
}

JsonLine& JsonLine::Str(const char* key, sm::WStringView value) { return Str(key, sm::ToUtf8(value)); }

JsonLine& JsonLine::Str(const char* key, std::string_view utf8) {
  Key(key);
  body_ += '"';
  body_ += JsonEscape(utf8);
  body_ += '"';
  return *this;
}

JsonLine& JsonLine::Num(const char* key, long long value) {
  Key(key);
  body_ += std::to_string(value);
  return *this;
}

JsonLine& JsonLine::Real(const char* key, double value) {
  Key(key);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6f", value);
  body_ += buf;
  return *this;
}

JsonLine& JsonLine::Bool(const char* key, bool value) {
  Key(key);
  body_ += value ? "true" : "false";
  return *this;
}

EventLog::~EventLog() {
  if (file_) std::fclose(file_);
}

bool EventLog::Open(const sm::WString& path) {
  QueryPerformanceFrequency(&frequency_);
  QueryPerformanceCounter(&start_);
  if (path.empty()) return true;
  file_ = _wfopen(reinterpret_cast<const wchar_t*>(path.c_str()), L"wb");
  return file_ != nullptr;
}

void EventLog::Write(const char* event, const JsonLine& fields) {
  if (!file_) return;
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  long long ms = (now.QuadPart - start_.QuadPart) * 1000 / (frequency_.QuadPart ? frequency_.QuadPart : 1);
  std::fprintf(file_, "{\"t\":%lld,\"event\":\"%s\"%s}\n", ms, event, fields.Body().c_str());
  std::fflush(file_);  // the tests read the log while the simulator runs
}

}  // namespace cadsim
