#pragma once
// The base of every window of the form layer: owns its HWND, binds the object to the
// window at creation and routes the messages to virtual handlers. Controls keep their
// layout in 96-DPI units and are placed scaled by the DPI of their form's monitor.
#include <windows.h>

#include <vector>

#include "core/control_ids.h"
#include "core/text.h"
#include "platform/win32/wide.h"

namespace sm::forms {

// A position and size at 96 DPI, inside the parent's client area.
struct DesignRect {
  int left = 0, top = 0, width = 0, height = 0;
};

// How a child follows its parent's size: stacked at the top (full width), filling what
// is left, or at its design place.
enum class Align { None, Top, Client };

// The one conversion of the program's texts for the Win32 calls.
using win32::Wide;

class Window {
 public:
  // A window class of the layer, registered on first use.
  struct OwnClass {
    const wchar_t* name;
    UINT style;
    int background;  // system colour index of the background, -1 for none
  };

  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  HWND Handle() const { return hwnd_; }
  // The object bound to a window of the form layer, or nullptr for any other window.
  static Window* FromHandle(HWND wnd);
  // Destroys the window now (the object stays, without a window).
  void Destroy();

  void SetText(const WString& text);
  WString Text() const;
  void SetEnabled(bool enabled);
  bool Enabled() const;
  void SetVisible(bool visible);
  void Invalidate();
  void SetFocus();

  // Layout: the design place at 96 DPI; alignment and the right anchor are applied by
  // the parent whenever its size or DPI changes.
  void SetDesignBounds(const DesignRect& bounds);
  const DesignRect& DesignBounds() const { return design_; }
  void SetAlign(Align align);
  // Keeps the distance to the parent's right edge that the design gives, widening with it.
  void SetAnchorRight(int parentDesignWidth);

  UINT Dpi() const;
  int Scale(int value96) const;

  // The font that the window's form uses at its current DPI.
  virtual HFONT FontHandle() const;

 protected:
  Window() = default;

  // A window of one of the layer's own classes (registered on first use).
  void CreateOwn(const OwnClass& cls, DWORD style, DWORD exStyle, const WString& text, HWND owner,
                 const RECT& bounds);
  void CreateChildOwn(const OwnClass& cls, DWORD style, DWORD exStyle, Window& parent,
                      const DesignRect& bounds);
  // A window of a system control class, subclassed so that its messages reach the object.
  void CreateControl(const wchar_t* className, DWORD style, DWORD exStyle, Window& parent,
                     const DesignRect& bounds, const WString& text = {});

  virtual LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);
  LRESULT DefaultProc(UINT msg, WPARAM wp, LPARAM lp);

  // A WM_COMMAND notification that the parent received from this control; true when handled.
  virtual bool OnCommand(WORD /*code*/) { return false; }
  // The window height for a scaled design height (a combo box adds its drop-down list).
  virtual int WindowHeightFor(int scaledHeight) const { return scaledHeight; }

  // Places the children after a size or DPI change of this window.
  void LayoutChildren();
  // Re-sends the font to this window and its descendants and lays them out again.
  void ApplyDpiToChildren();

 private:
  static LRESULT CALLBACK OwnProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
  static LRESULT CALLBACK ControlProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR ref);
  LRESULT Dispatch(UINT msg, WPARAM wp, LPARAM lp);
  void Attach(HWND wnd);
  void Detach();
  void AdoptParent(Window& parent);
  void PlaceChild(Window& child, int x, int y, int width, int height);

  HWND hwnd_ = nullptr;
  bool subclassed_ = false;
  Window* parent_ = nullptr;
  std::vector<Window*> children_;
  ControlIds childIds_;  // the numbers of this window's children
  DesignRect design_;
  Align align_ = Align::None;
  bool anchorRight_ = false;
  int rightMargin96_ = 0;
};

// Shows an exception that a handler let through, as the program's error report, and
// lets the program go on. The text of std::exception::what() is taken as UTF-8.
void ReportException(HWND owner, const char* what);
// The same for the exception being handled; call it only inside a catch block.
void ReportCurrentException(HWND owner);

}  // namespace sm::forms
