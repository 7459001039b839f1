#include "window_facts.h"

namespace smdriver {

std::wstring ClassOf(HWND wnd) {
  wchar_t buf[256] = {};
  GetClassNameW(wnd, buf, 256);
  return buf;
}

std::wstring TextOf(HWND wnd) {
  DWORD_PTR len = 0;
  if (!SendMessageTimeoutW(wnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &len)) {
    wchar_t buf[1024] = {};
    GetWindowTextW(wnd, buf, 1024);
    return buf;
  }
  std::wstring text(len + 1, L'\0');
  DWORD_PTR got = 0;
  SendMessageTimeoutW(wnd, WM_GETTEXT, len + 1, reinterpret_cast<LPARAM>(text.data()),
                      SMTO_ABORTIFHUNG, 2000, &got);
  text.resize(got);
  return text;
}

long long HwndNum(HWND wnd) { return static_cast<long long>(reinterpret_cast<intptr_t>(wnd)); }

RECT ClientOnScreen(HWND wnd) {
  RECT rc{};
  GetClientRect(wnd, &rc);
  POINT tl{rc.left, rc.top}, br{rc.right, rc.bottom};
  ClientToScreen(wnd, &tl);
  ClientToScreen(wnd, &br);
  return RECT{tl.x, tl.y, br.x, br.y};
}

Json WindowInfo(HWND wnd) {
  DWORD pid = 0;
  GetWindowThreadProcessId(wnd, &pid);
  RECT wr{};
  GetWindowRect(wnd, &wr);
  RECT cr = ClientOnScreen(wnd);
  LONG_PTR ex = GetWindowLongPtrW(wnd, GWL_EXSTYLE);
  LONG_PTR style = GetWindowLongPtrW(wnd, GWL_STYLE);
  Json j;
  j.Num("hwnd", HwndNum(wnd)).Str("title", TextOf(wnd)).Str("class", ClassOf(wnd)).Num("pid", pid);
  j.Bool("visible", IsWindowVisible(wnd) != FALSE).Bool("iconic", IsIconic(wnd) != FALSE);
  j.Raw("rect", RectJson(wr)).Raw("client", RectJson(cr));
  j.Num("client_width", cr.right - cr.left).Num("client_height", cr.bottom - cr.top);
  j.Num("style", static_cast<long long>(style & 0xffffffff)).Num("exstyle", static_cast<long long>(ex & 0xffffffff));
  j.Bool("topmost", (ex & WS_EX_TOPMOST) != 0);
  j.Num("id", (style & WS_CHILD) ? GetDlgCtrlID(wnd) : 0).Num("parent", HwndNum(GetAncestor(wnd, GA_PARENT)));
  j.Num("owner", HwndNum(GetWindow(wnd, GW_OWNER)));
  return j;
}

std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> all;
  EnumWindows([](HWND w, LPARAM p) -> BOOL {
    reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
    return TRUE;
  }, reinterpret_cast<LPARAM>(&all));
  return all;
}

std::vector<HWND> Descendants(HWND parent) {
  std::vector<HWND> all;
  EnumChildWindows(parent, [](HWND w, LPARAM p) -> BOOL {
    reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
    return TRUE;
  }, reinterpret_cast<LPARAM>(&all));
  return all;
}

LRESULT SendBounded(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(wnd, msg, wp, lp, SMTO_ABORTIFHUNG, 5000, &result))
    Fail("window did not answer message " + std::to_string(msg));
  return static_cast<LRESULT>(result);
}

bool ForegroundOf(HWND wnd, DWORD timeout_ms) {
  HWND top = GetAncestor(wnd, GA_ROOT);
  if (!top) return false;
  if (GetForegroundWindow() == top) return true;
  SetForegroundWindow(top);
  for (DWORD start = GetTickCount(); GetForegroundWindow() != top;) {
    if (GetTickCount() - start >= timeout_ms) return false;
    Sleep(25);
  }
  return true;
}

void RequireForeground(HWND wnd) {
  if (!ForegroundOf(wnd, 5000)) Fail("the window did not get the foreground within 5000 ms");
}

}  // namespace smdriver
