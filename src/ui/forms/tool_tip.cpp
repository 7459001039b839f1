#include "ui/forms/tool_tip.h"

#include <commctrl.h>

namespace sm::forms {
namespace {
constexpr UINT_PTR kToolId = 1;
constexpr int kMaxTipWidth = 600;  // any width makes CR LF break lines

TTTOOLINFOW ToolInfo(HWND control, const RECT& area) {
  TTTOOLINFOW info{};
  info.cbSize = sizeof info;
  info.uFlags = TTF_SUBCLASS;
  info.hwnd = control;
  info.uId = kToolId;
  info.rect = area;
  info.lpszText = LPSTR_TEXTCALLBACKW;
  return info;
}
}  // namespace

ToolTip::~ToolTip() {
  if (tip_) DestroyWindow(tip_);
}

void ToolTip::Create(HWND control) {
  control_ = control;
  tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                         CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, control, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
  if (!tip_) return;
  TTTOOLINFOW info = ToolInfo(control_, area_);
  SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
  SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, kMaxTipWidth);
}

void ToolTip::SetArea(const RECT& area) {
  if (!tip_ || EqualRect(&area, &area_)) return;
  area_ = area;
  TTTOOLINFOW info = ToolInfo(control_, area_);
  SendMessageW(tip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&info));
  SendMessageW(tip_, TTM_UPDATE, 0, 0);
}

bool ToolTip::IsTextRequest(LPARAM notification) {
  const auto* header = reinterpret_cast<const NMHDR*>(notification);
  return header && header->code == TTN_GETDISPINFOW;
}

void ToolTip::Answer(LPARAM notification, const WString& text) {
  auto* info = reinterpret_cast<NMTTDISPINFOW*>(notification);
  info->lpszText = const_cast<wchar_t*>(reinterpret_cast<const wchar_t*>(text.c_str()));
  info->hinst = nullptr;
}

}  // namespace sm::forms
