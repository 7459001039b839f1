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

#include "link/acad_link.h"
#include "platform/win32/win32_services.h"

namespace {

using sm::AcadLink;
using sm::WString;

std::string Json(const WString& text) {
  std::string out = "\"";
  for (char c : sm::ToUtf8(text)) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", u);
      out += buf;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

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

std::string Handle(sm::Hwnd h) { return std::to_string(static_cast<unsigned long long>(h)); }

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
    std::printf(
        "{\"AcadWnd\":%s,\"AcadProcessId\":%lu,\"AcadTextWnd\":%s,\"CmdLineCtl\":%s,\"HistoryCtl\":%s,"
        "\"MdiClientWnd\":%s,\"ActiveDocWnd\":%s,\"ViewWnd\":%s,\"title\":%s,\"activeTitle\":%s}\n",
        Handle(link.AcadWnd).c_str(), static_cast<unsigned long>(link.AcadProcessId), Handle(link.AcadTextWnd).c_str(),
        Handle(link.CmdLineCtl).c_str(), Handle(link.HistoryCtl).c_str(), Handle(link.MdiClientWnd).c_str(),
        Handle(link.ActiveDocWnd).c_str(), Handle(link.ViewWnd).c_str(), Json(link.GetWndTitle(link.AcadWnd)).c_str(),
        Json(link.GetWndTitle(link.ActiveDocWnd)).c_str());
    return link.AcadWnd ? 0 : 1;
  }
  if (verb == L"getvar") {
    link.FindAcadWnd();
    for (int i = 2; i < argc; ++i) {
      const WString name(reinterpret_cast<const char16_t*>(argv[i]));
      const auto start = os.clock.NowMs();
      const WString value = link.GetSysVar(name);
      std::printf("{\"name\":%s,\"value\":%s,\"ms\":%llu}\n", Json(name).c_str(), Json(value).c_str(),
                  static_cast<unsigned long long>(os.clock.NowMs() - start));
    }
    std::fflush(stdout);
    return 0;
  }
  if (verb == L"send" && argc >= 3) {
    const auto start = os.clock.NowMs();
    const bool sent = link.SendCommand(Unescape(argv[2]));
    std::printf("{\"sent\":%s,\"ms\":%llu}\n", sent ? "true" : "false",
                static_cast<unsigned long long>(os.clock.NowMs() - start));
    return sent ? 0 : 1;
  }
  if (verb == L"activate") {
    const bool ok = link.ActivateAcad();
    std::printf("{\"activated\":%s}\n", ok ? "true" : "false");
    return ok ? 0 : 1;
  }
  std::fprintf(stderr, "unknown command\n");
  return 2;
}
