#include "ui/forms/window.h"

#include <commctrl.h>

#include <algorithm>
#include <exception>
#include <set>
#include <string>

#include "core/dpi_scale.h"
#include "ui/forms/dpi.h"

namespace sm::forms {
namespace {

const wchar_t kObjectProp[] = L"SmWindowObject";

void RegisterOwnClass(const wchar_t* name, UINT style, int background, WNDPROC proc) {
  static std::set<std::wstring> registered;
  if (!registered.insert(name).second) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
  if (!wc.hIcon) wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  wc.hbrBackground = background >= 0 ? GetSysColorBrush(background) : nullptr;
  wc.lpszClassName = name;
  RegisterClassExW(&wc);
}

}  // namespace

Window::~Window() {
  Destroy();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  for (Window* child : children_) child->parent_ = nullptr;
}

Window* Window::FromHandle(HWND wnd) {
  return wnd ? static_cast<Window*>(GetPropW(wnd, kObjectProp)) : nullptr;
}

void Window::Destroy() {
  if (hwnd_) DestroyWindow(hwnd_);  // WM_NCDESTROY detaches
}

void Window::SetText(const WString& text) {
  if (hwnd_) SetWindowTextW(hwnd_, Wide(text));
}

WString Window::Text() const {
  if (!hwnd_) return {};
  const int length = GetWindowTextLengthW(hwnd_);
  std::wstring buffer(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(hwnd_, buffer.data(), length + 1);
  return WString(reinterpret_cast<const char16_t*>(buffer.data()), static_cast<std::size_t>(std::max(copied, 0)));
}

void Window::SetEnabled(bool enabled) {
  if (hwnd_) EnableWindow(hwnd_, enabled);
}

bool Window::Enabled() const { return hwnd_ && IsWindowEnabled(hwnd_); }

void Window::SetVisible(bool visible) {
  if (hwnd_) ShowWindow(hwnd_, visible ? SW_SHOW : SW_HIDE);
}

void Window::Invalidate() {
  if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

void Window::SetFocus() {
  if (hwnd_) ::SetFocus(hwnd_);
}

void Window::SetDesignBounds(const DesignRect& bounds) {
  design_ = bounds;
  if (parent_) parent_->LayoutChildren();
}

void Window::SetAlign(Align align) {
  align_ = align;
  if (parent_) parent_->LayoutChildren();
}

void Window::SetAnchorRight(int parentDesignWidth) {
  anchorRight_ = true;
  rightMargin96_ = parentDesignWidth - design_.left - design_.width;
  if (parent_) parent_->LayoutChildren();
}

UINT Window::Dpi() const {
  HWND root = hwnd_ ? GetAncestor(hwnd_, GA_ROOT) : nullptr;
  return DpiOfWindow(root ? root : hwnd_);
}

int Window::Scale(int value96) const { return ScaleForDpi(value96, Dpi()); }

HFONT Window::FontHandle() const {
  return parent_ ? parent_->FontHandle() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void Window::CreateOwn(const OwnClass& cls, DWORD style, DWORD exStyle, const WString& text, HWND owner,
                       const RECT& bounds) {
  RegisterOwnClass(cls.name, cls.style, cls.background, &Window::OwnProc);
  CreateWindowExW(exStyle, cls.name, Wide(text), style, bounds.left, bounds.top, bounds.right - bounds.left,
                  bounds.bottom - bounds.top, owner, nullptr, GetModuleHandleW(nullptr), this);
}

void Window::CreateChildOwn(const OwnClass& cls, DWORD style, DWORD exStyle, Window& parent,
                            const DesignRect& bounds) {
  RegisterOwnClass(cls.name, cls.style, cls.background, &Window::OwnProc);
  design_ = bounds;
  const int x = parent.Scale(bounds.left), y = parent.Scale(bounds.top);
  CreateWindowExW(exStyle, cls.name, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | style, x, y,
                  parent.Scale(bounds.width), parent.Scale(bounds.height), parent.Handle(),
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(parent.childIds_.Next())), GetModuleHandleW(nullptr), this);
  AdoptParent(parent);
}

void Window::CreateControl(const wchar_t* className, DWORD style, DWORD exStyle, Window& parent,
                           const DesignRect& bounds, const WString& text) {
  design_ = bounds;
  const int height = WindowHeightFor(parent.Scale(bounds.height));
  HWND wnd = CreateWindowExW(exStyle, className, Wide(text), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style,
                             parent.Scale(bounds.left), parent.Scale(bounds.top), parent.Scale(bounds.width), height,
                             parent.Handle(), reinterpret_cast<HMENU>(static_cast<UINT_PTR>(parent.childIds_.Next())),
                             GetModuleHandleW(nullptr), nullptr);
  if (!wnd) return;
  Attach(wnd);
  SetWindowSubclass(wnd, &Window::ControlProc, 1, reinterpret_cast<DWORD_PTR>(this));
  subclassed_ = true;
  AdoptParent(parent);
}

void Window::AdoptParent(Window& parent) {
  parent_ = &parent;
  parent.children_.push_back(this);
  if (hwnd_) SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), FALSE);
  parent.LayoutChildren();
}

void Window::Attach(HWND wnd) {
  hwnd_ = wnd;
  SetPropW(wnd, kObjectProp, this);
}

void Window::Detach() {
  if (!hwnd_) return;
  if (subclassed_) RemoveWindowSubclass(hwnd_, &Window::ControlProc, 1);
  RemovePropW(hwnd_, kObjectProp);
  hwnd_ = nullptr;
  subclassed_ = false;
}

LRESULT CALLBACK Window::OwnProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  Window* self = nullptr;
  if (msg == WM_NCCREATE) {
    self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    if (self) self->Attach(wnd);
  } else {
    self = FromHandle(wnd);
  }
  if (!self) return DefWindowProcW(wnd, msg, wp, lp);
  const LRESULT result = self->Dispatch(msg, wp, lp);
  if (msg == WM_NCDESTROY) self->Detach();
  return result;
}

LRESULT CALLBACK Window::ControlProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref) {
  auto* self = reinterpret_cast<Window*>(ref);
  if (msg == WM_NCDESTROY) {
    self->Detach();
    return DefSubclassProc(wnd, msg, wp, lp);
  }
  return self->Dispatch(msg, wp, lp);
}

// The Win32 boundary: no exception may unwind through the system's code.
LRESULT Window::Dispatch(UINT msg, WPARAM wp, LPARAM lp) {
  try {
    return HandleMessage(msg, wp, lp);
  } catch (...) {
    ReportCurrentException(hwnd_);
  }
  return 0;
}

LRESULT Window::DefaultProc(UINT msg, WPARAM wp, LPARAM lp) {
  return subclassed_ ? DefSubclassProc(hwnd_, msg, wp, lp) : DefWindowProcW(hwnd_, msg, wp, lp);
}

LRESULT Window::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND: {
      // Controls notify their parent; hand the notification back to the control's object.
      HWND control = reinterpret_cast<HWND>(lp);
      if (!control && HIWORD(wp) > 1) break;  // 0 = menu, 1 = accelerator
      if (!control) control = GetDlgItem(hwnd_, LOWORD(wp));
      Window* child = FromHandle(control);
      if (child && child != this && child->OnCommand(HIWORD(wp))) return 0;
      break;
    }
    case WM_SIZE:
      if (!subclassed_) LayoutChildren();
      break;
  }
  return DefaultProc(msg, wp, lp);
}

void Window::PlaceChild(Window& child, int x, int y, int width, int height) {
  if (!child.hwnd_) return;
  RECT now{};
  GetWindowRect(child.hwnd_, &now);
  MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&now), 2);
  if (now.left == x && now.top == y && now.right - now.left == width && now.bottom - now.top == height) return;
  SetWindowPos(child.hwnd_, nullptr, x, y, std::max(width, 0), std::max(height, 0),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void Window::LayoutChildren() {
  if (!hwnd_) return;
  RECT client{};
  GetClientRect(hwnd_, &client);
  int top = client.top;
  for (Window* child : children_) {
    if (child->align_ != Align::Top) continue;
    const int height = Scale(child->design_.height);
    PlaceChild(*child, client.left, top, client.right - client.left, height);
    top += height;
  }
  for (Window* child : children_) {
    if (child->align_ != Align::None) continue;
    const DesignRect& d = child->design_;
    const int x = Scale(d.left);
    const int width = child->anchorRight_ ? client.right - x - Scale(child->rightMargin96_) : Scale(d.width);
    PlaceChild(*child, x, Scale(d.top), width, child->WindowHeightFor(Scale(d.height)));
  }
  for (Window* child : children_) {
    if (child->align_ != Align::Client) continue;
    PlaceChild(*child, client.left, top, client.right - client.left, std::max(0, static_cast<int>(client.bottom) - top));
  }
}

void Window::ApplyDpiToChildren() {
  for (Window* child : children_) {
    if (child->hwnd_) SendMessageW(child->hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(child->FontHandle()), TRUE);
    child->ApplyDpiToChildren();
  }
  LayoutChildren();
}

void ReportException(HWND owner, const char* what) {
  const WString text = FromUtf8(what ? what : "");
  MessageBoxW(owner && IsWindowVisible(owner) ? GetAncestor(owner, GA_ROOT) : nullptr, Wide(text), L"Sheetmosaic",
              MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

void ReportCurrentException(HWND owner) {
  try {
    throw;
  } catch (const std::exception& e) {
    ReportException(owner, e.what());
  } catch (...) {
    ReportException(owner, "Unexpected error");
  }
}

}  // namespace sm::forms
