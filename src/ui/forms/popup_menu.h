#pragma once
// A context menu built from a table of entries; a caption of "-" makes a separator. An
// entry of kind Submenu opens a submenu that holds the Radio entries after it.
#include <windows.h>

#include <vector>

#include "core/text.h"
#include "ui/forms/event.h"

namespace sm::forms {

class PopupMenu;

// One entry; the form keeps it as a named member and wires OnClick.
class MenuItem {
 public:
  void SetCaption(const WString& caption);
  const WString& Caption() const { return caption_; }
  bool IsSeparator() const { return caption_ == u"-"; }
  // A check mark in front of the caption (an entry that toggles a setting).
  void SetChecked(bool checked);
  bool Checked() const { return checked_; }
  // A disabled entry is shown grayed and cannot be chosen.
  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled_; }

  Event<> OnClick;

 private:
  friend class PopupMenu;
  WString caption_;
  bool checked_ = false;
  bool enabled_ = true;
  PopupMenu* menu_ = nullptr;
  UINT id_ = 0;
};

class PopupMenu {
 public:
  enum class Kind { Plain, Submenu, Radio };
  struct Entry {
    MenuItem* item;
    const char16_t* caption;
    Kind kind = Kind::Plain;
  };

  PopupMenu() = default;
  ~PopupMenu();
  PopupMenu(const PopupMenu&) = delete;
  PopupMenu& operator=(const PopupMenu&) = delete;

  void Build(const std::vector<Entry>& entries);
  // Shows the menu at a screen point and runs the chosen entry's OnClick after the menu
  // has closed.
  void Popup(int screenX, int screenY, HWND owner);

  // Runs just before the menu shows: the place to enable or disable its entries for the
  // state of this moment.
  Event<> OnPopup;

 private:
  friend class MenuItem;
  void UpdateCaption(const MenuItem& item);
  void UpdateCheck(const MenuItem& item);
  void UpdateEnabled(const MenuItem& item);

  HMENU menu_ = nullptr;  // destroying it destroys its submenus
  std::vector<MenuItem*> items_;
};

}  // namespace sm::forms
