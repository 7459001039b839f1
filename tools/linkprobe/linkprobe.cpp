// linkprobe: runs the CAD link's lookups, queries and sends against a running CAD program
// and prints what it found as JSON lines, so end-to-end tests can compare it with what the
// CAD program logged.
//
//   linkprobe find
//   linkprobe getvar NAME [NAME...]
//   linkprobe send TEXT        (\r, \003 and \\ are unescaped)
//   linkprobe activate
#include <windows.h>

#include <cstdio>
#include <string>

#include "json_output.h"
#include "link/acad_link.h"
#include "platform/win32/win32_services.h"

namespace {

using sm::AcadLink;
using sm::WString;

WString Unescape(const wchar_t* arg) {
  WString out;
  for (const wchar_t* p = arg; *p; ++p) {
    if (p[0] == L'\\' && p[1] == L'r') {
      out += u'\r';
      ++p;
    } else if (p[0] == L'\\' && p[1] == L'0' && p[2] == L'0' && p[3] == L'3') {
      out += u'\003';
      p += 3;
    } else if (p[0] == L'\\' && p[1] == L'\\') {
      out += u'\\';
      ++p;
    } else {
      out += static_cast<char16_t>(*p);
    }
  }
  return out;
}

unsigned long long Handle(sm::Hwnd h) { return static_cast<unsigned long long>(h); }

void PrintLine(const tools::JsonValue& line) {
  std::printf("%s\n", tools::JsonText(line).c_str());
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: linkprobe find | getvar NAME... | send TEXT | activate\n");
    return 2;
  }
  sm::win32::Win32System os;
  AcadLink link(os.windows, os.clock);
  const std::wstring verb = argv[1];
  if (verb == L"find") {
    link.FindAcadTextWnd();
    link.FindViewWnd();
    PrintLine({{"AcadWnd", Handle(link.AcadWnd)},
               {"AcadProcessId", link.AcadProcessId},
               {"AcadTextWnd", Handle(link.AcadTextWnd)},
               {"CmdLineCtl", Handle(link.CmdLineCtl)},
               {"HistoryCtl", Handle(link.HistoryCtl)},
               {"MdiClientWnd", Handle(link.MdiClientWnd)},
               {"ActiveDocWnd", Handle(link.ActiveDocWnd)},
               {"ViewWnd", Handle(link.ViewWnd)},
               {"title", sm::ToUtf8(link.GetWndTitle(link.AcadWnd))},
               {"activeTitle", sm::ToUtf8(link.GetWndTitle(link.ActiveDocWnd))}});
    return link.AcadWnd ? 0 : 1;
  }
  if (verb == L"getvar") {
    link.FindAcadWnd();
    for (int i = 2; i < argc; ++i) {
      const WString name(reinterpret_cast<const char16_t*>(argv[i]));
      const auto start = os.clock.NowMs();
      const WString value = link.GetSysVar(name);
      PrintLine({{"name", sm::ToUtf8(name)}, {"value", sm::ToUtf8(value)}, {"ms", os.clock.NowMs() - start}});
    }
    std::fflush(stdout);
    return 0;
  }
  if (verb == L"send" && argc >= 3) {
    const auto start = os.clock.NowMs();
    const bool sent = link.SendCommand(Unescape(argv[2]));
    PrintLine({{"sent", sent}, {"ms", os.clock.NowMs() - start}});
    return sent ? 0 : 1;
  }
  if (verb == L"activate") {
    const bool ok = link.ActivateAcad();
    PrintLine({{"activated", ok}});
    return ok ? 0 : 1;
  }
  std::fprintf(stderr, "unknown command\n");
  return 2;
}
