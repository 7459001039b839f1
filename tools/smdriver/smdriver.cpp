// smdriver: a console program that the end-to-end tests run inside the same Wine
// desktop as the programs under test. Each run does one thing (find a window, click,
// read a list, sample the screen) and prints its findings as one JSON object per line
// on stdout, UTF-8. Failures go to stderr with a non-zero exit code.
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json_output.h"

namespace {

// ---------------------------------------------------------------- output

std::string Utf8(std::wstring_view text) {
  if (text.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                      nullptr, nullptr);
  return out;
}

using tools::JsonValue;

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

JsonValue RectJson(const RECT& r) {
  return Json().Num("left", r.left).Num("top", r.top).Num("right", r.right).Num("bottom", r.bottom)
      .Value();
}

// Written with WriteFile so that the C runtime's text mode never touches the UTF-8 bytes.
void Emit(const std::string& line) {
  std::string text = line + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()),
            &written, nullptr);
}

[[noreturn]] void Fail(const std::string& message) {
  std::string text = "smdriver: " + message + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written,
            nullptr);
  ExitProcess(1);
}

// ---------------------------------------------------------------- arguments

struct Args {
  std::vector<std::wstring> positional;
  std::map<std::wstring, std::wstring> options;  // "--name value", or "--flag" -> ""

  bool Has(const wchar_t* name) const { return options.count(name) > 0; }
  std::wstring Opt(const wchar_t* name, const std::wstring& fallback = L"") const {
    auto it = options.find(name);
    return it == options.end() ? fallback : it->second;
  }
  const std::wstring& At(size_t i, const char* what) const {
    if (i >= positional.size()) Fail(std::string("missing argument: ") + what);
    return positional[i];
  }
};

// Options that take no value; every other "--name" consumes the next argument.
bool IsFlag(const std::wstring& name) {
  return name == L"--all" || name == L"--no-foreground" || name == L"--shift" || name == L"--hidden" || name == L"--or-hidden";
}

Args ParseArgs(int argc, wchar_t** argv, int first) {
  Args args;
  for (int i = first; i < argc; ++i) {
    std::wstring a = argv[i];
    if (a.size() > 2 && a.rfind(L"--", 0) == 0) {
      if (IsFlag(a)) {
        args.options[a] = L"";
      } else {
        if (i + 1 >= argc) Fail("option needs a value: " + Utf8(a));
        args.options[a] = argv[++i];
      }
    } else {
      args.positional.push_back(a);
    }
  }
  return args;
}

long long ParseInt(const std::wstring& text, const char* what) {
  wchar_t* end = nullptr;
  long long v = std::wcstoll(text.c_str(), &end, 0);  // decimal, or hex after 0x
  if (text.empty() || *end != L'\0') Fail(std::string("not a number for ") + what + ": " + Utf8(text));
  return v;
}

HWND ParseHwnd(const std::wstring& text) {
  auto v = ParseInt(text, "window handle");
  HWND wnd = reinterpret_cast<HWND>(static_cast<intptr_t>(v));
  if (!IsWindow(wnd)) Fail("not a window: " + Utf8(text));
  return wnd;
}

DWORD TimeoutMs(const Args& args, DWORD fallback) {
  return args.Has(L"--timeout-ms") ? static_cast<DWORD>(ParseInt(args.Opt(L"--timeout-ms"), "--timeout-ms"))
                                   : fallback;
}

// ---------------------------------------------------------------- window facts

std::wstring ClassOf(HWND wnd) {
  wchar_t buf[256] = {};
  GetClassNameW(wnd, buf, 256);
  return buf;
}

// GetWindowTextW does not ask another process's controls for their text; WM_GETTEXT does.
// The time-out keeps a hung program from hanging the driver.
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

// ---------------------------------------------------------------- input

void ForegroundOf(HWND wnd) {
  HWND top = GetAncestor(wnd, GA_ROOT);
  if (top && GetForegroundWindow() != top) {
    SetForegroundWindow(top);
    for (int i = 0; i < 20 && GetForegroundWindow() != top; ++i) Sleep(25);
  }
}

POINT ClientPointToScreen(HWND wnd, int x, int y) {
  POINT pt{x, y};
  ClientToScreen(wnd, &pt);
  return pt;
}

// Absolute coordinates in SendInput's 0..65535 range over the virtual screen, rounded up
// so that dx * width >> 16 gives back exactly the pixel.
void SendMouse(DWORD flags, POINT pt) {
  int vx = GetSystemMetrics(SM_XVIRTUALSCREEN), vy = GetSystemMetrics(SM_YVIRTUALSCREEN);
  int vw = GetSystemMetrics(SM_CXVIRTUALSCREEN), vh = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
  in.mi.dx = static_cast<LONG>(((static_cast<long long>(pt.x - vx) << 16) + vw - 1) / vw);
  in.mi.dy = static_cast<LONG>(((static_cast<long long>(pt.y - vy) << 16) + vh - 1) / vh);
  SendInput(1, &in, sizeof in);
}

// Moves the pointer so that the target sees a real WM_MOUSEMOVE. Every button event also
// carries its position: under Wine a bare button event may take an older pointer position.
void MovePointer(POINT pt) {
  SendMouse(0, pt);
  POINT now{};
  GetCursorPos(&now);
  if (now.x != pt.x || now.y != pt.y) SetCursorPos(pt.x, pt.y);
}

int CmdClick(const Args& a, DWORD down, DWORD up, int times) {
  HWND wnd = ParseHwnd(a.At(0, "HWND"));
  int x = static_cast<int>(ParseInt(a.At(1, "X"), "X")), y = static_cast<int>(ParseInt(a.At(2, "Y"), "Y"));
  if (!a.Has(L"--no-foreground")) ForegroundOf(wnd);
  POINT pt = ClientPointToScreen(wnd, x, y);
  MovePointer(pt);
  Sleep(30);
  // --shift: Shift is held down around the clicks, as a user's Shift+click.
  const bool shift = a.Has(L"--shift");
  auto shiftKey = [](bool release) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = VK_SHIFT;
    in.ki.dwFlags = release ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &in, sizeof in);
  };
  if (shift) shiftKey(false);
  for (int i = 0; i < times; ++i) {
    SendMouse(down, pt);
    SendMouse(up, pt);
  }
  if (shift) {
    // Held well past the click: a program busy elsewhere takes the click late, and must
    // still see Shift down when it does.
    Sleep(2000);
    shiftKey(true);
  }
  Emit(Json().Num("hwnd", HwndNum(wnd)).Num("screen_x", pt.x).Num("screen_y", pt.y).Text());
  return 0;
}

// A click at a screen point, for windows that come and go such as an open menu.
int CmdClickAt(const Args& a) {
  POINT pt{static_cast<int>(ParseInt(a.At(0, "X"), "X")), static_cast<int>(ParseInt(a.At(1, "Y"), "Y"))};
  MovePointer(pt);
  Sleep(30);
  SendMouse(MOUSEEVENTF_LEFTDOWN, pt);
  SendMouse(MOUSEEVENTF_LEFTUP, pt);
  Emit(Json().Num("screen_x", pt.x).Num("screen_y", pt.y).Text());
  return 0;
}

int CmdMove(const Args& a) {
  HWND wnd = ParseHwnd(a.At(0, "HWND"));
  POINT pt = ClientPointToScreen(wnd, static_cast<int>(ParseInt(a.At(1, "X"), "X")),
                                 static_cast<int>(ParseInt(a.At(2, "Y"), "Y")));
  MovePointer(pt);
  Emit(Json().Num("screen_x", pt.x).Num("screen_y", pt.y).Text());
  return 0;
}

WORD VirtualKey(const std::wstring& name) {
  static const std::map<std::wstring, WORD> names = {
      {L"RETURN", VK_RETURN}, {L"ENTER", VK_RETURN}, {L"ESCAPE", VK_ESCAPE}, {L"ESC", VK_ESCAPE},
      {L"UP", VK_UP},         {L"DOWN", VK_DOWN},    {L"LEFT", VK_LEFT},     {L"RIGHT", VK_RIGHT},
      {L"HOME", VK_HOME},     {L"END", VK_END},      {L"TAB", VK_TAB},       {L"SPACE", VK_SPACE},
      {L"PRIOR", VK_PRIOR},   {L"NEXT", VK_NEXT},    {L"F4", VK_F4},         {L"MENU", VK_MENU}};
  auto it = names.find(name);
  if (it != names.end()) return it->second;
  if (name.size() == 1 && ((name[0] >= L'A' && name[0] <= L'Z') || (name[0] >= L'0' && name[0] <= L'9')))
    return static_cast<WORD>(name[0]);
  return static_cast<WORD>(ParseInt(name, "VK"));
}

void SendKey(WORD vk) {
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_KEYBOARD;
  in[0].ki.wVk = in[1].ki.wVk = vk;
  in[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, in, sizeof in[0]);
}

int CmdKey(const Args& a) {
  if (a.Has(L"--hwnd")) ForegroundOf(ParseHwnd(a.Opt(L"--hwnd")));
  for (const auto& name : a.positional) {
    SendKey(VirtualKey(name));
    Sleep(20);
  }
  Emit(Json().Num("keys", static_cast<long long>(a.positional.size())).Text());
  return 0;
}

// Types text as Unicode characters (KEYEVENTF_UNICODE): the focused window gets VK_PACKET
// key messages that TranslateMessage turns into WM_CHAR, full-width and kanji included.
// Each argument goes in one SendInput call, so its characters follow each other at once.
int CmdType(const Args& a) {
  if (a.Has(L"--hwnd")) ForegroundOf(ParseHwnd(a.Opt(L"--hwnd")));
  long long typed = 0;
  for (const auto& text : a.positional) {
    std::vector<INPUT> in;
    for (wchar_t unit : text) {
      INPUT down{};
      down.type = INPUT_KEYBOARD;
      down.ki.wScan = static_cast<WORD>(unit);
      down.ki.dwFlags = KEYEVENTF_UNICODE;
      INPUT up = down;
      up.ki.dwFlags |= KEYEVENTF_KEYUP;
      in.push_back(down);
      in.push_back(up);
    }
    if (!in.empty()) SendInput(static_cast<UINT>(in.size()), in.data(), sizeof in[0]);
    typed += static_cast<long long>(text.size());
    Sleep(20);
  }
  Emit(Json().Num("units", typed).Text());
  return 0;
}

// ---------------------------------------------------------------- commands: windows

bool Matches(HWND w, const Args& a) {
  if (!a.Has(L"--hidden") && !IsWindowVisible(w)) return false;
  std::wstring title = TextOf(w);
  if (a.Has(L"--title") && title != a.Opt(L"--title")) return false;
  if (a.Has(L"--title-prefix") && title.rfind(a.Opt(L"--title-prefix"), 0) != 0) return false;
  if (a.Has(L"--class") && ClassOf(w) != a.Opt(L"--class")) return false;
  if (a.Has(L"--pid")) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid != static_cast<DWORD>(ParseInt(a.Opt(L"--pid"), "--pid"))) return false;
  }
  return true;
}

int CmdWaitWindow(const Args& a) {
  if (!a.Has(L"--title") && !a.Has(L"--title-prefix") && !a.Has(L"--class"))
    Fail("wait-window needs --title, --title-prefix or --class");
  DWORD timeout = TimeoutMs(a, 30000);
  DWORD start = GetTickCount();
  for (;;) {
    for (HWND w : TopLevelWindows()) {
      if (Matches(w, a)) {
        Emit(WindowInfo(w).Text());
        return 0;
      }
    }
    if (GetTickCount() - start >= timeout) Fail("no such window within " + std::to_string(timeout) + " ms");
    Sleep(50);
  }
}

int CmdWaitGone(const Args& a) {
  HWND wnd = reinterpret_cast<HWND>(static_cast<intptr_t>(ParseInt(a.At(0, "HWND"), "HWND")));
  DWORD timeout = TimeoutMs(a, 10000), start = GetTickCount();
  // A closed popup menu's window may be kept hidden for the next menu: --or-hidden.
  const bool or_hidden = a.Has(L"--or-hidden");
  while (IsWindow(wnd) && !(or_hidden && !IsWindowVisible(wnd))) {
    if (GetTickCount() - start >= timeout) Fail("window still exists");
    Sleep(50);
  }
  Emit(Json().Bool("gone", true).Text());
  return 0;
}

int CmdListWindows(const Args& a) {
  for (HWND w : TopLevelWindows())
    if (a.Has(L"--all") || IsWindowVisible(w)) Emit(WindowInfo(w).Text());
  return 0;
}

int CmdChildren(const Args& a) {
  HWND parent = ParseHwnd(a.At(0, "HWND"));
  for (HWND w : Descendants(parent)) Emit(WindowInfo(w).Text());
  return 0;
}

int CmdWindowInfo(const Args& a) {
  Emit(WindowInfo(ParseHwnd(a.At(0, "HWND"))).Text());
  return 0;
}

int CmdWindowText(const Args& a) {
  HWND wnd = ParseHwnd(a.At(0, "HWND"));
  Emit(Json().Num("hwnd", HwndNum(wnd)).Str("text", TextOf(wnd)).Text());
  return 0;
}

LRESULT SendBounded(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(wnd, msg, wp, lp, SMTO_ABORTIFHUNG, 5000, &result))
    Fail("window did not answer message " + std::to_string(msg));
  return static_cast<LRESULT>(result);
}

// The window's thread answers a WM_NULL: it is inside its message loop or waits in a
// SendMessage of its own (a thread that only sleeps or computes does not answer).
int CmdPing(const Args& a) {
  HWND wnd = ParseHwnd(a.At(0, "HWND"));
  DWORD timeout = TimeoutMs(a, 10000), start = GetTickCount();
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(wnd, WM_NULL, 0, 0, SMTO_NORMAL, timeout, &result))
    Fail("window did not answer WM_NULL within " + std::to_string(timeout) + " ms");
  Emit(Json().Num("hwnd", HwndNum(wnd)).Num("ms", static_cast<long long>(GetTickCount() - start)).Text());
  return 0;
}

// Whether the system takes the window's program for hung: its thread has not looked at its
// messages for 5 s and does not wait for input (IsHungAppWindow).
int CmdHung(const Args& a) {
  HWND wnd = ParseHwnd(a.At(0, "HWND"));
  Emit(Json().Num("hwnd", HwndNum(wnd)).Bool("hung", IsHungAppWindow(wnd) != FALSE).Text());
  return 0;
}

int CmdComboItems(const Args& a) {
  HWND combo = ParseHwnd(a.At(0, "HWND"));
  auto count = static_cast<long long>(SendBounded(combo, CB_GETCOUNT, 0, 0));
  JsonValue items = JsonValue::array();
  for (long long i = 0; i < count; ++i) {
    auto len = SendBounded(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
    std::wstring text(len < 0 ? 0 : static_cast<size_t>(len) + 1, L'\0');
    if (len >= 0) {
      auto got = SendBounded(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
      text.resize(got < 0 ? 0 : static_cast<size_t>(got));
    }
    auto data = SendBounded(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0);
    items.push_back(Json().Str("text", text).Num("data", static_cast<long long>(data)).Value());
  }
  auto sel = static_cast<long long>(SendBounded(combo, CB_GETCURSEL, 0, 0));
  Emit(Json().Num("hwnd", HwndNum(combo)).Num("count", count).Num("cursel", sel)
           .Raw("items", items).Text());
  return 0;
}

// A progress bar (msctls_progress32) read from outside: its position, its range and
// whether it shows.
int CmdProgress(const Args& a) {
  HWND bar = ParseHwnd(a.At(0, "HWND"));
  auto pos = static_cast<long long>(SendBounded(bar, PBM_GETPOS, 0, 0));
  auto low = static_cast<long long>(SendBounded(bar, PBM_GETRANGE, TRUE, 0));
  auto high = static_cast<long long>(SendBounded(bar, PBM_GETRANGE, FALSE, 0));
  Emit(Json().Num("hwnd", HwndNum(bar)).Num("pos", pos).Num("low", low).Num("high", high)
           .Bool("visible", IsWindowVisible(bar) != FALSE).Text());
  return 0;
}

int CmdClose(const Args& a) {
  HWND wnd = ParseHwnd(a.At(0, "HWND"));
  if (!PostMessageW(wnd, WM_CLOSE, 0, 0)) Fail("PostMessage failed");
  Emit(Json().Num("hwnd", HwndNum(wnd)).Bool("posted", true).Text());
  return 0;
}

// Outer size, as a user dragging the frame would set it.
int CmdResize(const Args& a) {
  HWND wnd = ParseHwnd(a.At(0, "HWND"));
  int w = static_cast<int>(ParseInt(a.At(1, "W"), "W")), h = static_cast<int>(ParseInt(a.At(2, "H"), "H"));
  if (!SetWindowPos(wnd, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE))
    Fail("SetWindowPos failed");
  Emit(WindowInfo(wnd).Text());
  return 0;
}

int CmdSetPos(const Args& a) {
  HWND wnd = ParseHwnd(a.At(0, "HWND"));
  int x = static_cast<int>(ParseInt(a.At(1, "X"), "X")), y = static_cast<int>(ParseInt(a.At(2, "Y"), "Y"));
  if (!SetWindowPos(wnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE))
    Fail("SetWindowPos failed");
  Emit(WindowInfo(wnd).Text());
  return 0;
}

int CmdCursor(const Args&) {
  POINT pt{};
  GetCursorPos(&pt);
  Emit(Json().Num("x", pt.x).Num("y", pt.y).Text());
  return 0;
}

int CmdForeground(const Args& a) {
  if (!a.positional.empty()) ForegroundOf(ParseHwnd(a.positional[0]));
  HWND fg = GetForegroundWindow();
  Emit(fg ? WindowInfo(fg).Text() : Json().Num("hwnd", 0).Text());
  return 0;
}

int CmdSendCopyData(const Args& a) {
  HWND wnd = ParseHwnd(a.At(0, "HWND"));
  auto dw = ParseInt(a.At(1, "DWDATA"), "DWDATA");
  const std::wstring& text = a.At(2, "TEXT");
  COPYDATASTRUCT cds{};
  cds.dwData = static_cast<ULONG_PTR>(dw);
  cds.cbData = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));  // with the terminating null
  cds.lpData = const_cast<wchar_t*>(text.c_str());
  DWORD_PTR result = 0;
  BOOL ok = SendMessageTimeoutW(wnd, WM_COPYDATA, reinterpret_cast<WPARAM>(GetConsoleWindow()),
                                reinterpret_cast<LPARAM>(&cds), SMTO_ABORTIFHUNG,
                                TimeoutMs(a, 10000), &result);
  if (!ok) Fail("WM_COPYDATA was not answered");
  PostMessageW(wnd, WM_NULL, 0, 0);
  Emit(Json().Num("hwnd", HwndNum(wnd)).Num("result", static_cast<long long>(result)).Text());
  return 0;
}

int CmdMdiActive(const Args& a) {
  HWND client = ParseHwnd(a.At(0, "MDICLIENT"));
  HWND active = reinterpret_cast<HWND>(SendBounded(client, WM_MDIGETACTIVE, 0, 0));
  Emit(active ? WindowInfo(active).Text() : Json().Num("hwnd", 0).Text());
  return 0;
}

int CmdMdiActivate(const Args& a) {
  HWND client = ParseHwnd(a.At(0, "MDICLIENT"));
  HWND child = ParseHwnd(a.At(1, "CHILD"));
  SendBounded(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
  Emit(Json().Num("hwnd", HwndNum(child)).Text());
  return 0;
}

// ---------------------------------------------------------------- screen

// A screen area as 24-bit rows, bottom-up, padded to 4 bytes: the layout of a BMP file.
struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> bits;
  DWORD Stride() const { return (static_cast<DWORD>(width) * 3 + 3) & ~3u; }
  COLORREF At(int x, int y) const {
    const unsigned char* p = bits.data() + static_cast<size_t>(height - 1 - y) * Stride() + static_cast<size_t>(x) * 3;
    return RGB(p[2], p[1], p[0]);
  }
};

Image GrabScreen(int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) Fail("empty area");
  HDC screen = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
  if (!screen) Fail("CreateDC(DISPLAY) failed");
  HDC mem = CreateCompatibleDC(screen);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bmp) Fail("CreateDIBSection failed");
  HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, w, h, screen, x, y, SRCCOPY);
  GdiFlush();
  Image img;
  img.width = w;
  img.height = h;
  auto* p = static_cast<unsigned char*>(bits);
  img.bits.assign(p, p + img.Stride() * static_cast<size_t>(h));
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  DeleteDC(screen);
  return img;
}

void WriteBmp(const Image& img, const std::wstring& file) {
  BITMAPINFOHEADER ih{};
  ih.biSize = sizeof ih;
  ih.biWidth = img.width;
  ih.biHeight = img.height;
  ih.biPlanes = 1;
  ih.biBitCount = 24;
  ih.biCompression = BI_RGB;
  BITMAPFILEHEADER fh{};
  fh.bfType = 0x4d42;
  fh.bfOffBits = sizeof fh + sizeof ih;
  fh.bfSize = fh.bfOffBits + static_cast<DWORD>(img.bits.size());
  HANDLE f = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) Fail("cannot write " + Utf8(file));
  DWORD written = 0;
  WriteFile(f, &fh, sizeof fh, &written, nullptr);
  WriteFile(f, &ih, sizeof ih, &written, nullptr);
  WriteFile(f, img.bits.data(), static_cast<DWORD>(img.bits.size()), &written, nullptr);
  CloseHandle(f);
}

JsonValue ColorJson(int x, int y, COLORREF c) {
  return Json().Num("x", x).Num("y", y).Num("r", GetRValue(c)).Num("g", GetGValue(c)).Num("b", GetBValue(c)).Value();
}

int CmdPixel(const Args& a) {
  int x = static_cast<int>(ParseInt(a.At(0, "X"), "X")), y = static_cast<int>(ParseInt(a.At(1, "Y"), "Y"));
  Emit(tools::JsonText(ColorJson(x, y, GrabScreen(x, y, 1, 1).At(0, 0))));
  return 0;
}

// Several pixels from one picture of the screen: "pixels X1 Y1 X2 Y2 ..." (screen coordinates).
int CmdPixels(const Args& a) {
  if (a.positional.size() < 2 || a.positional.size() % 2) Fail("pixels needs X Y pairs");
  int w = GetSystemMetrics(SM_CXVIRTUALSCREEN), h = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  Image screen = GrabScreen(0, 0, w, h);
  JsonValue out = JsonValue::array();
  for (size_t i = 0; i + 1 < a.positional.size(); i += 2) {
    int x = static_cast<int>(ParseInt(a.positional[i], "X")), y = static_cast<int>(ParseInt(a.positional[i + 1], "Y"));
    if (x < 0 || y < 0 || x >= w || y >= h) Fail("pixel outside the screen");
    out.push_back(ColorJson(x, y, screen.At(x, y)));
  }
  Emit(Json().Raw("pixels", out).Text());
  return 0;
}

int CmdGrab(const Args& a) {
  int x = static_cast<int>(ParseInt(a.At(0, "X"), "X")), y = static_cast<int>(ParseInt(a.At(1, "Y"), "Y"));
  int w = static_cast<int>(ParseInt(a.At(2, "W"), "W")), h = static_cast<int>(ParseInt(a.At(3, "H"), "H"));
  const std::wstring& file = a.At(4, "FILE");
  WriteBmp(GrabScreen(x, y, w, h), file);
  Emit(Json().Str("file", file).Num("width", w).Num("height", h).Text());
  return 0;
}

// ---------------------------------------------------------------- menus

// The popup menu that is showing, of any process or only of `pid`: Windows (and Wine)
// give it the class "#32768".
HWND FindPopupMenu(DWORD timeout, DWORD pid = 0) {
  DWORD start = GetTickCount();
  for (;;) {
    for (HWND w : TopLevelWindows()) {
      DWORD owner = 0;
      GetWindowThreadProcessId(w, &owner);
      if (IsWindowVisible(w) && ClassOf(w) == L"#32768" && (pid == 0 || owner == pid)) return w;
    }
    if (GetTickCount() - start >= timeout) Fail("no popup menu is showing");
    Sleep(20);
  }
}

struct MenuEntry {
  bool separator = false;
  std::wstring caption;
  UINT id = 0;
  UINT state = 0;
  RECT rect{};  // screen coordinates
};

// Works on a menu of this process only under Wine, whose menus live in their owner's
// memory; on Windows it reads other processes' menus as well.
std::optional<std::vector<MenuEntry>> ReadMenu(HMENU menu) {
  int count = GetMenuItemCount(menu);
  if (count < 0) return std::nullopt;
  std::vector<MenuEntry> entries;
  for (int i = 0; i < count; ++i) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING;
    wchar_t buf[512] = {};
    info.dwTypeData = buf;
    info.cch = 511;
    if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) return std::nullopt;
    MenuEntry e;
    e.separator = (info.fType & MFT_SEPARATOR) != 0;
    e.caption = buf;
    e.id = info.wID;
    e.state = info.fState;
    GetMenuItemRect(nullptr, menu, static_cast<UINT>(i), &e.rect);
    entries.push_back(e);
  }
  return entries;
}

JsonValue EntriesJson(const std::vector<MenuEntry>& entries, POINT origin) {
  JsonValue items = JsonValue::array();
  for (const auto& e : entries) {
    RECT r{e.rect.left - origin.x, e.rect.top - origin.y, e.rect.right - origin.x, e.rect.bottom - origin.y};
    items.push_back(Json().Bool("separator", e.separator).Str("caption", e.caption).Num("id", e.id)
                        .Num("state", e.state).Raw("rect", RectJson(r)).Value());
  }
  return items;
}

int CmdMenuItems(const Args& a) {
  HWND popup = FindPopupMenu(TimeoutMs(a, 5000));
  HMENU menu = reinterpret_cast<HMENU>(SendBounded(popup, MN_GETHMENU, 0, 0));
  RECT wr{};
  GetWindowRect(popup, &wr);
  DWORD pid = 0;
  GetWindowThreadProcessId(popup, &pid);
  Json j;
  j.Num("hwnd", HwndNum(popup)).Num("pid", pid).Raw("rect", RectJson(wr));
  auto entries = menu ? ReadMenu(menu) : std::nullopt;
  j.Raw("items", entries ? EntriesJson(*entries, POINT{wr.left, wr.top}) : JsonValue(nullptr));
  Emit(j.Text());
  return 0;
}

// What menu-match shows and grabs of its own menu while TrackPopupMenu runs.
struct OwnMenu {
  HMENU menu = nullptr;
  HWND owner = nullptr;
  bool done = false;
  RECT rect{};
  Image image;
  std::vector<MenuEntry> entries;
};
OwnMenu* g_own = nullptr;

void CALLBACK GrabOwnMenu(HWND, UINT, UINT_PTR id, DWORD) {
  if (!g_own || g_own->done) return;
  HWND popup = nullptr;
  for (HWND w : TopLevelWindows()) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid == GetCurrentProcessId() && IsWindowVisible(w) && ClassOf(w) == L"#32768") popup = w;
  }
  if (!popup) return;  // not painted yet: the next tick tries again
  KillTimer(nullptr, id);
  RedrawWindow(popup, nullptr, nullptr, RDW_UPDATENOW);
  GetWindowRect(popup, &g_own->rect);
  g_own->image = GrabScreen(g_own->rect.left, g_own->rect.top, g_own->rect.right - g_own->rect.left,
                            g_own->rect.bottom - g_own->rect.top);
  if (auto e = ReadMenu(g_own->menu)) g_own->entries = *e;
  g_own->done = true;
  EndMenu();
}

// Under Wine no process can read another's menu items, so the showing menu is compared
// pixel for pixel with a menu of the expected captions that this process shows at the
// same place with the same system font. A caption "-" stands for a separator, a leading
// "~" for a grayed entry, a leading ">" for an entry that opens a submenu.
// The program's menu is closed (Escape) before this process shows its own.
int CmdMenuMatch(const Args& a) {
  HWND popup = FindPopupMenu(TimeoutMs(a, 5000));
  Sleep(100);  // let it finish painting
  RECT theirs{};
  GetWindowRect(popup, &theirs);
  Image actual = GrabScreen(theirs.left, theirs.top, theirs.right - theirs.left, theirs.bottom - theirs.top);
  SetForegroundWindow(GetAncestor(popup, GA_ROOT));
  SendKey(VK_ESCAPE);
  DWORD start = GetTickCount();
  while (IsWindow(popup) && IsWindowVisible(popup) && GetTickCount() - start < 3000) Sleep(20);

  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"SmDriverMenuOwner";
  RegisterClassW(&wc);
  OwnMenu own;
  own.owner = CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, L"", WS_POPUP, theirs.left, theirs.top, 1, 1,
                              nullptr, nullptr, wc.hInstance, nullptr);
  own.menu = CreatePopupMenu();
  UINT id = 1;
  for (const auto& caption : a.positional) {
    if (caption == L"-") AppendMenuW(own.menu, MF_SEPARATOR, 0, nullptr);
    else if (caption.rfind(L"~", 0) == 0) AppendMenuW(own.menu, MF_STRING | MF_GRAYED, id++, caption.c_str() + 1);
    else if (caption.rfind(L">", 0) == 0) {
      HMENU sub = CreatePopupMenu();  // destroyed with own.menu
      AppendMenuW(sub, MF_STRING, id++, L"-");
      AppendMenuW(own.menu, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), caption.c_str() + 1);
    }
    else AppendMenuW(own.menu, MF_STRING, id++, caption.c_str());
  }
  ShowWindow(own.owner, SW_SHOWNOACTIVATE);
  SetForegroundWindow(own.owner);
  g_own = &own;
  SetTimer(nullptr, 0, 150, GrabOwnMenu);
  TrackPopupMenuEx(own.menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_NONOTIFY, theirs.left, theirs.top,
                   own.owner, nullptr);
  g_own = nullptr;
  DestroyWindow(own.owner);
  if (!own.done) Fail("could not show the expected menu");

  long long differing = 0;
  int first_x = -1, first_y = -1;
  bool same_size = own.image.width == actual.width && own.image.height == actual.height;
  if (same_size) {
    for (int y = 0; y < actual.height; ++y)
      for (int x = 0; x < actual.width; ++x)
        if (actual.At(x, y) != own.image.At(x, y) && differing++ == 0) first_x = x, first_y = y;
  }
  if (a.Has(L"--save")) {
    WriteBmp(actual, a.Opt(L"--save") + L"-actual.bmp");
    WriteBmp(own.image, a.Opt(L"--save") + L"-expected.bmp");
  }
  Json j;
  j.Bool("match", same_size && differing == 0).Raw("rect", RectJson(theirs)).Raw("expected_rect", RectJson(own.rect));
  j.Num("differing_pixels", same_size ? differing : -1).Num("first_x", first_x).Num("first_y", first_y);
  j.Raw("items", EntriesJson(own.entries, POINT{own.rect.left, own.rect.top}));
  Emit(j.Text());
  return 0;
}

// ---------------------------------------------------------------- clipboard

// The clipboard's CF_UNICODETEXT; "unicode" is false when it holds none.
int CmdClipboard(const Args&) {
  bool opened = false;
  for (int attempt = 0; attempt < 50 && !opened; ++attempt) {
    opened = OpenClipboard(nullptr) != FALSE;
    if (!opened) Sleep(20);
  }
  if (!opened) Fail("OpenClipboard failed: " + std::to_string(GetLastError()));
  std::wstring text;
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  if (data) {
    if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data))) {
      text.assign(units, wcsnlen(units, GlobalSize(data) / sizeof(wchar_t)));
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  Emit(Json().Bool("unicode", data != nullptr).Str("text", text).Text());
  return 0;
}

// ---------------------------------------------------------------- processes and files

// The working set of another process as Windows reports it (bytes).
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

// Holds a file open as an unfinished export would: others may read it, but neither
// write nor delete it. Prints "held" once open, then keeps it until standard input
// ends (or the process is killed).
int CmdHoldFile(const Args& a) {
  const std::wstring& path = a.At(0, "file");
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) Fail("cannot open " + Utf8(path) + ", error " + std::to_string(GetLastError()));
  Emit(Json().Str("held", path).Text());
  char buffer[256];
  DWORD read = 0;
  while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &read, nullptr) && read > 0) {
  }
  CloseHandle(file);
  return 0;
}

// Holds a key as this process's hot key (RegisterHotKey, no modifiers), as another program
// may, so that no other program can register it. Prints "held_hotkey" once registered,
// then keeps it until standard input ends (or the process is killed).
int CmdHoldHotkey(const Args& a) {
  const WORD vk = VirtualKey(a.At(0, "VK"));
  MSG msg;
  PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the thread's message queue, for WM_HOTKEY
  if (!RegisterHotKey(nullptr, 1, 0, vk)) Fail("RegisterHotKey failed, error " + std::to_string(GetLastError()));
  Emit(Json().Num("held_hotkey", vk).Text());
  char buffer[256];
  DWORD read = 0;
  while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &read, nullptr) && read > 0) {
  }
  UnregisterHotKey(nullptr, 1);
  return 0;
}

// ---------------------------------------------------------------- a process's resources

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

// What Windows counts against another process: GDI and USER objects, memory, handles.
// A count that the system does not give comes out as null (Wine's GetGuiResources is a
// stub that answers 0, and a process with windows never has 0 USER objects), so that a
// missing figure is never read as a real zero. "windows" counts the process's windows
// (top-level and descendants), a USER figure that every system can give.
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

// ---------------------------------------------------------------- environment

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

[[noreturn]] void Usage() {
  Fail(
      "usage: smdriver COMMAND ...\n"
      "  acp | list-windows [--all] | wait-window (--title T | --title-prefix P | --class C) [--pid N]"
      " [--hidden] [--timeout-ms N]\n"
      "  window-info H | children H | window-text H | combo-items H | progress H | wait-gone H [--or-hidden]"
      " [--timeout-ms N]\n"
      "  ping H [--timeout-ms N] | hung H\n"
      "  click|dblclick|rclick H X Y [--no-foreground] [--shift] | move H X Y | key [--hwnd H] VK...\n"
      "  type [--hwnd H] TEXT... | clipboard\n"
      "  click-at X Y | menu-items [--timeout-ms N] | menu-match [--save PREFIX] CAPTION|- ...\n"
      "  pixel X Y | pixels X Y ... | grab X Y W H FILE\n"
      "  close H | resize H W H | set-pos H X Y | foreground [H]\n"
      "  send-copydata H DWDATA TEXT | mdi-active MDICLIENT | mdi-activate MDICLIENT CHILD\n"
      "  memory PID | hold-file FILE | hold-hotkey VK | resources PID");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // Physical pixels everywhere, whatever the display's scale.
  using SetContext = BOOL(WINAPI*)(HANDLE);
  if (auto fn = reinterpret_cast<SetContext>(
          reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext"))))
    fn(reinterpret_cast<HANDLE>(-4));  // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
  if (argc < 2) Usage();
  std::wstring cmd = argv[1];
  Args a = ParseArgs(argc, argv, 2);
  if (cmd == L"acp") return CmdAcp(a);
  if (cmd == L"wait-window") return CmdWaitWindow(a);
  if (cmd == L"wait-gone") return CmdWaitGone(a);
  if (cmd == L"list-windows") return CmdListWindows(a);
  if (cmd == L"children") return CmdChildren(a);
  if (cmd == L"window-info") return CmdWindowInfo(a);
  if (cmd == L"window-text") return CmdWindowText(a);
  if (cmd == L"combo-items") return CmdComboItems(a);
  if (cmd == L"progress") return CmdProgress(a);
  if (cmd == L"ping") return CmdPing(a);
  if (cmd == L"hung") return CmdHung(a);
  if (cmd == L"click") return CmdClick(a, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 1);
  if (cmd == L"dblclick") return CmdClick(a, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 2);
  if (cmd == L"rclick") return CmdClick(a, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, 1);
  if (cmd == L"move") return CmdMove(a);
  if (cmd == L"key") return CmdKey(a);
  if (cmd == L"type") return CmdType(a);
  if (cmd == L"clipboard") return CmdClipboard(a);
  if (cmd == L"menu-items") return CmdMenuItems(a);
  if (cmd == L"menu-match") return CmdMenuMatch(a);
  if (cmd == L"click-at") return CmdClickAt(a);
  if (cmd == L"pixel") return CmdPixel(a);
  if (cmd == L"pixels") return CmdPixels(a);
  if (cmd == L"grab") return CmdGrab(a);
  if (cmd == L"close") return CmdClose(a);
  if (cmd == L"resize") return CmdResize(a);
  if (cmd == L"set-pos") return CmdSetPos(a);
  if (cmd == L"foreground") return CmdForeground(a);
  if (cmd == L"cursor") return CmdCursor(a);
  if (cmd == L"send-copydata") return CmdSendCopyData(a);
  if (cmd == L"mdi-active") return CmdMdiActive(a);
  if (cmd == L"mdi-activate") return CmdMdiActivate(a);
  if (cmd == L"memory") return CmdMemory(a);
  if (cmd == L"hold-file") return CmdHoldFile(a);
  if (cmd == L"hold-hotkey") return CmdHoldHotkey(a);
  if (cmd == L"resources") return CmdResources(a);
  Usage();
}
