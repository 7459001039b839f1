// cadsim_probe: a console helper for checking the simulator by hand and from scripts. It
// finds the windows the way Sheetmosaic's locator does and talks to them.
//   cadsim_probe locate                 the windows found, their classes and the view rectangle
//   cadsim_probe send DWDATA TEXT       WM_COPYDATA (then a posted WM_NULL); "\r" and "\003"
//                                       in TEXT are written as \r and \x03
//   cadsim_probe read                   the prompt line and the last lines of the history
//   cadsim_probe activate N             WM_MDIACTIVATE of the N-th MDI child (z-order)
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

HWND g_frame, g_text;
DWORD g_pid;

bool StartsWith(const std::wstring& s, const wchar_t* p) { return s.rfind(p, 0) == 0; }

std::wstring Title(HWND w) {
  wchar_t buf[256] = {};
  GetWindowTextW(w, buf, 255);
  return buf;
}
std::wstring Class(HWND w) {
  wchar_t buf[256] = {};
  GetClassNameW(w, buf, 255);
  return buf;
}
bool TitleOk(const std::wstring& t) {
  return StartsWith(t, L"AutoCAD ") || StartsWith(t, L"DWG TrueView ") || StartsWith(t, L"Autodesk ");
}

BOOL CALLBACK FindFrame(HWND w, LPARAM) {
  std::wstring t = Title(w), c = Class(w);
  if (!TitleOk(t)) return TRUE;
  if ((StartsWith(c, L"Afx:") && c.find(L":8:") != std::wstring::npos) || StartsWith(c, L"AfxMDIFrame")) {
    g_frame = w;
    GetWindowThreadProcessId(w, &g_pid);
    return FALSE;
  }
  return TRUE;
}
BOOL CALLBACK FindText(HWND w, LPARAM) {
  std::wstring t = Title(w), c = Class(w);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  if (TitleOk(t) && StartsWith(c, L"Afx:") && c.find(L":b:") != std::wstring::npos &&
      t.find(L"テキスト ウィンドウ") != std::wstring::npos && pid == g_pid) {
    g_text = w;
    return FALSE;
  }
  return TRUE;
}
HWND g_found;
const wchar_t* g_want;
BOOL CALLBACK FindChild(HWND w, LPARAM) {
  std::wstring c = Class(w);
  bool ok = std::wstring(g_want) == L"MDIClient" ? c == L"MDIClient" : (StartsWith(c, L"Afx:") && c.find(L":28:") != std::wstring::npos);
  if (ok) {
    g_found = w;
    return FALSE;
  }
  return TRUE;
}
HWND Descendant(HWND parent, const wchar_t* what) {
  g_found = nullptr;
  g_want = what;
  EnumChildWindows(parent, FindChild, 0);
  return g_found;
}

void Print(const std::wstring& s) {
  int n = WideCharToMultiByte(CP_UTF8, 0, s.c_str(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, s.c_str(), static_cast<int>(s.size()), out.data(), n, nullptr, nullptr);
  std::fwrite(out.data(), 1, out.size(), stdout);
}

std::wstring Text(HWND w) {
  int n = static_cast<int>(SendMessageW(w, WM_GETTEXTLENGTH, 0, 0));
  if (n <= 0) return L"";
  std::wstring s(n + 1, L'\0');
  SendMessageW(w, WM_GETTEXT, n + 1, reinterpret_cast<LPARAM>(s.data()));
  s.resize(wcslen(s.c_str()));
  return s;
}

std::wstring Unescape(const std::wstring& in) {
  std::wstring out;
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] == L'\\' && i + 1 < in.size()) {
      wchar_t c = in[i + 1];
      if (c == L'r') { out += L'\r'; ++i; continue; }
      if (c == L'n') { out += L'\n'; ++i; continue; }
      if (c == L'\\') { out += L'\\'; ++i; continue; }
      if (c == L'x' && i + 3 < in.size()) {
        out += static_cast<wchar_t>(std::wcstol(in.substr(i + 2, 2).c_str(), nullptr, 16));
        i += 3;
        continue;
      }
    }
    out += in[i];
  }
  return out;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: cadsim_probe locate|send DWDATA TEXT|read|activate N\n");
    return 2;
  }
  std::wstring cmd = argv[1];
  EnumWindows(FindFrame, 0);
  if (!g_frame) {
    std::fprintf(stderr, "no CAD main frame\n");
    return 1;
  }
  EnumWindows(FindText, 0);
  HWND prompt = g_text ? GetWindow(GetWindow(GetWindow(g_text, GW_CHILD), GW_CHILD), GW_CHILD) : nullptr;
  HWND history = prompt ? GetWindow(prompt, GW_HWNDNEXT) : nullptr;
  HWND mdi = Descendant(g_frame, L"MDIClient");
  if (cmd == L"locate") {
    Print(L"frame\t" + Title(g_frame) + L"\t" + Class(g_frame) + L"\n");
    Print(L"text\t" + (g_text ? Title(g_text) + L"\t" + Class(g_text) : L"-") + L"\n");
    Print(L"prompt\t" + (prompt ? Class(prompt) : L"-") + L"\nhistory\t" + (history ? Class(history) : L"-") + L"\n");
    HWND active = mdi ? reinterpret_cast<HWND>(SendMessageW(mdi, WM_MDIGETACTIVE, 0, 0)) : nullptr;
    Print(L"active\t" + (active ? Title(active) : L"-") + L"\n");
    for (HWND c = mdi ? GetWindow(mdi, GW_CHILD) : nullptr; c; c = GetWindow(c, GW_HWNDNEXT)) Print(L"child\t" + Title(c) + L"\n");
    HWND view = active ? Descendant(active, L"view") : nullptr;
    if (view) {
      RECT wr, cr;
      GetWindowRect(view, &wr);
      GetClientRect(view, &cr);
      wchar_t buf[200];
      swprintf(buf, 200, L"view\t%ls\t%ld,%ld,%ld,%ld\tclient %ldx%ld\n", Class(view).c_str(), wr.left, wr.top, wr.right,
               wr.bottom, cr.right, cr.bottom);
      Print(buf);
    }
    return 0;
  }
  if (cmd == L"send" && argc >= 4) {
    std::wstring text = Unescape(argv[3]);
    COPYDATASTRUCT cds{};
    cds.dwData = static_cast<ULONG_PTR>(_wtoi(argv[2]));
    cds.cbData = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    cds.lpData = text.data();
    SendMessageW(g_frame, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
    PostMessageW(g_frame, WM_NULL, 0, 0);
    return 0;
  }
  if (cmd == L"read") {
    Print(L"prompt: " + Text(prompt) + L"\n");
    std::wstring h = Text(history);
    size_t from = h.size() > 600 ? h.size() - 600 : 0;
    Print(L"history(end): " + h.substr(from) + L"\n");
    return 0;
  }
  if (cmd == L"activate" && argc >= 3 && mdi) {
    int n = _wtoi(argv[2]);
    HWND c = GetWindow(mdi, GW_CHILD);
    while (c && n-- > 0) c = GetWindow(c, GW_HWNDNEXT);
    if (c) SendMessageW(mdi, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(c), 0);
    return c ? 0 : 1;
  }
  std::fprintf(stderr, "unknown command\n");
  return 2;
}
