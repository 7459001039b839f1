#include "process_figures.h"

#include <psapi.h>
#include <optional>
#include <string>
#include <vector>

#include "output.h"
#include "window_facts.h"

namespace smdriver {

namespace {

// GDI objects of another process counted in the GDI handle table that the system maps into
// it (PEB.GdiSharedHandleTable, 24-byte entries whose type byte is 0 when free). Wine keeps
// its GDI objects there, one table per process, while its GetGuiResources answers nothing;
// on Windows the table is shared by the session, so this count is for Wine only.
std::optional<long long> GdiTableCount(HANDLE process) {
  struct BasicInformation {
    LONG exitStatus;
    void* pebBaseAddress;
    ULONG_PTR affinityMask;
    LONG basePriority;
    ULONG_PTR uniqueProcessId;
    ULONG_PTR inheritedFromUniqueProcessId;
  };
  using Query = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
  auto query = reinterpret_cast<Query>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
  BasicInformation basic{};
  if (!query || query(process, 0 /* ProcessBasicInformation */, &basic, sizeof basic, nullptr) != 0) return std::nullopt;
  constexpr SIZE_T kTableOffsetInPeb = 0xF8;  // 64-bit PEB
  constexpr SIZE_T kEntries = 0x10000, kEntrySize = 24, kTypeOffset = 14;
  ULONG_PTR table = 0;
  SIZE_T got = 0;
  if (!ReadProcessMemory(process, static_cast<char*>(basic.pebBaseAddress) + kTableOffsetInPeb, &table, sizeof table,
                         &got) || got != sizeof table || table == 0)
    return std::nullopt;
  std::vector<unsigned char> entries(kEntries * kEntrySize);
  if (!ReadProcessMemory(process, reinterpret_cast<void*>(table), entries.data(), entries.size(), &got) ||
      got != entries.size())
    return std::nullopt;
  long long used = 0;
  for (SIZE_T i = 0; i < kEntries; ++i) used += entries[i * kEntrySize + kTypeOffset] != 0;
  return used;
}

}  // namespace

int CmdMemory(const Args& a) {
  const DWORD pid = static_cast<DWORD>(ParseInt(a.At(0, "process id"), "process id"));
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_VM_READ, FALSE, pid);
  if (!process) Fail("cannot open process " + std::to_string(pid) + ", error " + std::to_string(GetLastError()));
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  const bool ok = K32GetProcessMemoryInfo(process, &counters, sizeof counters);
  const DWORD error = GetLastError();
  CloseHandle(process);
  if (!ok) Fail("GetProcessMemoryInfo failed, error " + std::to_string(error));
  Emit(Json().Num("pid", pid).Num("peak_working_set", static_cast<long long>(counters.PeakWorkingSetSize))
           .Num("working_set", static_cast<long long>(counters.WorkingSetSize)).Text());
  return 0;
}

int CmdResources(const Args& a) {
  const auto pid = static_cast<DWORD>(ParseInt(a.At(0, "PID"), "PID"));
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
  if (!process) process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (!process) Fail("cannot open process " + std::to_string(pid) + ": error " + std::to_string(GetLastError()));
  auto gui = [&](DWORD which) -> JsonValue {
    SetLastError(0);
    DWORD n = GetGuiResources(process, which);
    return n == 0 ? JsonValue(nullptr) : JsonValue(n);
  };
  JsonValue gdi = gui(GR_GDIOBJECTS), user = gui(GR_USEROBJECTS);
  std::wstring gdiSource = L"GetGuiResources";
  if (gdi.is_null()) {
    auto counted = GdiTableCount(process);
    gdiSource = counted ? L"handle table" : L"none";
    if (counted) gdi = *counted;
  }
  JsonValue gdiPeak = gui(2 /* GR_GDIOBJECTS_PEAK */), userPeak = gui(4 /* GR_USEROBJECTS_PEAK */);
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  bool haveMemory = K32GetProcessMemoryInfo(process, &memory, sizeof memory) != FALSE && memory.WorkingSetSize > 0;
  DWORD handles = 0;
  bool haveHandles = GetProcessHandleCount(process, &handles) != FALSE && handles > 0;
  CloseHandle(process);

  long long windows = 0;
  for (HWND top : TopLevelWindows()) {
    DWORD owner = 0;
    GetWindowThreadProcessId(top, &owner);
    if (owner != pid) continue;
    windows += 1 + static_cast<long long>(Descendants(top).size());
  }
  auto num = [](bool have, unsigned long long v) { return have ? JsonValue(v) : JsonValue(nullptr); };
  Json j;
  j.Num("pid", pid).Raw("gdi_objects", gdi).Str("gdi_objects_from", gdiSource);
  j.Raw("user_objects", user);
  j.Raw("gdi_objects_peak", gdiPeak).Raw("user_objects_peak", userPeak);
  j.Raw("working_set", num(haveMemory, memory.WorkingSetSize));
  j.Raw("peak_working_set", num(haveMemory, memory.PeakWorkingSetSize));
  j.Raw("pagefile_usage", num(haveMemory, memory.PagefileUsage));
  j.Raw("handles", num(haveHandles, handles)).Num("windows", windows);
  Emit(j.Text());
  return 0;
}

int CmdAcp(const Args&) {
  wchar_t locale[LOCALE_NAME_MAX_LENGTH] = {}, decimal[8] = {};
  GetUserDefaultLocaleName(locale, LOCALE_NAME_MAX_LENGTH);
  GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, decimal, 8);
  HDC dc = GetDC(nullptr);
  int dpi = GetDeviceCaps(dc, LOGPIXELSX);
  ReleaseDC(nullptr, dc);
  Emit(Json().Num("acp", GetACP()).Num("oemcp", GetOEMCP()).Str("locale", locale).Str("decimal", decimal)
           .Num("dpi", dpi).Num("screen_width", GetSystemMetrics(SM_CXSCREEN))
           .Num("screen_height", GetSystemMetrics(SM_CYSCREEN)).Text());
  return 0;
}

}  // namespace smdriver
