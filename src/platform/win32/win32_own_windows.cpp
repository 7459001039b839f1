// The program's own windows for the moment of a screen grab: finding them, moving them
// and leaving them out of screen copies.
#include "platform/win32/win32_services.h"

#include "core/copy_exclusion.h"
#include "platform/win32/win32_monitors.h"

namespace sm::win32 {

namespace {

using SetAffinityFn = BOOL(WINAPI*)(HWND, DWORD);
using GetAffinityFn = BOOL(WINAPI*)(HWND, DWORD*);
using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);

// GetProcAddress gives a generic function pointer; the detour through void* says that
// the cast to the real signature is meant.
template <typename Fn>
Fn ProcAddress(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

struct AffinityApi {
  SetAffinityFn set = nullptr;
  GetAffinityFn get = nullptr;
};

AffinityApi LoadAffinityApi() {
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  if (ntdll == nullptr) return {};
  const bool underWine = ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
  // GetVersionEx is capped by the manifest; RtlGetVersion tells the real build.
  const auto rtlGetVersion = ProcAddress<RtlGetVersionFn>(ntdll, "RtlGetVersion");
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  if (rtlGetVersion == nullptr || rtlGetVersion(&version) != 0) return {};
  if (!OffersCopyExclusion(underWine, version.dwMajorVersion, version.dwBuildNumber)) return {};
  const HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
  if (user32 == nullptr) return {};
  AffinityApi api;
  api.set = ProcAddress<SetAffinityFn>(user32, "SetWindowDisplayAffinity");
  api.get = ProcAddress<GetAffinityFn>(user32, "GetWindowDisplayAffinity");
  if (api.set == nullptr || api.get == nullptr) return {};
  return api;
}

const AffinityApi& Affinity() {
  static const AffinityApi api = LoadAffinityApi();
  return api;
}

struct OwnWindowsState {
  DWORD processId;
  std::vector<Hwnd>* found;
};

BOOL CALLBACK CollectOwnWindow(HWND wnd, LPARAM param) {
  auto* state = reinterpret_cast<OwnWindowsState*>(param);
  DWORD pid = 0;
  ::GetWindowThreadProcessId(wnd, &pid);
  if (pid != state->processId || !::IsWindowVisible(wnd) || ::IsIconic(wnd)) return TRUE;
  // No exception may unwind through the enumeration: a failed append ends it early.
  try {
    state->found->push_back(FromHwnd(wnd));
  } catch (...) {
    return FALSE;
  }
  return TRUE;
}

}  // namespace

std::vector<Hwnd> Win32WindowServices::OwnVisibleWindows() {
  std::vector<Hwnd> found;
  OwnWindowsState state{::GetCurrentProcessId(), &found};
  ::EnumWindows(CollectOwnWindow, reinterpret_cast<LPARAM>(&state));
  return found;
}

bool Win32WindowServices::MoveOwnWindow(Hwnd wnd, std::int32_t left, std::int32_t top) {
  return ::SetWindowPos(ToHwnd(wnd), nullptr, left, top, 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE) != 0;
}

bool Win32WindowServices::PlaceOwnWindow(Hwnd wnd, const ScreenRect& rect) {
  return ::SetWindowPos(ToHwnd(wnd), nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                        SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE) != 0;
}

std::vector<ScreenRect> Win32WindowServices::MonitorRects() {
  std::vector<ScreenRect> rects;
  for (const MonitorArea& m : MonitorAreas()) rects.push_back({m.monitor.left, m.monitor.top, m.monitor.right, m.monitor.bottom});
  return rects;
}

bool Win32WindowServices::ExcludeFromScreenCopy(Hwnd wnd, bool exclude) {
  const AffinityApi& api = Affinity();
  if (api.set == nullptr) return false;
  const HWND hwnd = ToHwnd(wnd);
  const AffinityCalls calls{[&](std::uint32_t affinity) { return api.set(hwnd, affinity) != FALSE; },
                            [&](std::uint32_t& affinity) {
                              DWORD now = WDA_NONE;
                              if (!api.get(hwnd, &now)) return false;
                              affinity = now;
                              return true;
                            }};
  return SetAffinityReadBack(calls, exclude ? kAffinityExcludeFromCapture : kAffinityNone);
}

}  // namespace sm::win32
