#include <algorithm>

#include "platform/win32/win32_services.h"

namespace sm::win32 {

namespace {
// Half the promised poll interval: the poll also keeps the window painted.
constexpr std::uint32_t kSliceMs = Clock::kStopPollMs / 2;
}  // namespace

void Win32Clock::Sleep(std::uint32_t ms) {
  const auto& stopAsked = StopPoll();
  if (!stopAsked) {
    ::Sleep(ms);
    return;
  }
  const std::uint64_t end = ::GetTickCount64() + ms;
  for (;;) {
    if (stopAsked()) return;
    const std::uint64_t now = ::GetTickCount64();
    if (now >= end) return;
    ::Sleep(static_cast<DWORD>(std::min<std::uint64_t>(kSliceMs, end - now)));
  }
}

}  // namespace sm::win32
