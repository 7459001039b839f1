#include "win32/event_log.h"

namespace cadsim {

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

long long EventLog::NowUs() const {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  const long long counts = now.QuadPart - start_.QuadPart, perSecond = frequency_.QuadPart ? frequency_.QuadPart : 1;
  return counts / perSecond * 1000000 + counts % perSecond * 1000000 / perSecond;
}

void EventLog::Write(const char* event, const JsonLine& fields) {
  if (!file_) return;
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  long long ms = (now.QuadPart - start_.QuadPart) * 1000 / (frequency_.QuadPart ? frequency_.QuadPart : 1);
  tools::JsonValue line = {{"t", ms}, {"event", event}};
  line.update(fields.Fields());
  std::fprintf(file_, "%s\n", tools::JsonText(line).c_str());
  std::fflush(file_);  // the tests read the log while the simulator runs
}

}  // namespace cadsim
