#include "ui/forms/popup_menu.h"

#include "ui/forms/window.h"

namespace sm::forms {

void MenuItem::SetCaption(const WString& caption) {
  caption_ = caption;
  if (menu_) menu_->UpdateCaption(*this);
}

void MenuItem::SetChecked(bool checked) {
  checked_ = checked;
  if (menu_) menu_->UpdateCheck(*this);
}

void MenuItem::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (menu_) menu_->UpdateEnabled(*this);
}

PopupMenu::~PopupMenu() {
  for (MenuItem* item : items_) item->menu_ = nullptr;
  if (menu_) DestroyMenu(menu_);
}

void PopupMenu::Build(const std::vector<Entry>& entries) {
  if (menu_) DestroyMenu(menu_);
  menu_ = CreatePopupMenu();
  items_.clear();
  UINT id = 1;  // TrackPopupMenu reports 0 for "nothing chosen"
  HMENU submenu = nullptr;
  for (const Entry& entry : entries) {
    MenuItem& item = *entry.item;
    item.caption_ = entry.caption;
    item.menu_ = this;
    item.id_ = id++;
    items_.push_back(&item);
    if (entry.kind == Kind::Submenu) {
      submenu = CreatePopupMenu();
      AppendMenuW(menu_, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(submenu), Wide(item.caption_));
    } else if (entry.kind == Kind::Radio && submenu) {
      AppendMenuW(submenu, MF_STRING, item.id_, Wide(item.caption_));
      // A round mark instead of a tick: one of a group is chosen.
      MENUITEMINFOW info{};
      info.cbSize = sizeof info;
      info.fMask = MIIM_FTYPE | MIIM_STATE;
      info.fType = MFT_STRING | MFT_RADIOCHECK;
      info.fState = item.checked_ ? MFS_CHECKED : MFS_UNCHECKED;
      SetMenuItemInfoW(submenu, item.id_, FALSE, &info);
    } else if (item.IsSeparator()) {
      AppendMenuW(menu_, MF_SEPARATOR, item.id_, nullptr);
    } else {
      AppendMenuW(menu_, MF_STRING | (item.checked_ ? MF_CHECKED : MF_UNCHECKED), item.id_, Wide(item.caption_));
    }
  }
  for (MenuItem* item : items_) {
    if (!item->enabled_) UpdateEnabled(*item);
  }
}

void PopupMenu::UpdateCaption(const MenuItem& item) {
  if (!menu_) return;
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE | MIIM_STRING;
  info.fType = item.IsSeparator() ? MFT_SEPARATOR : MFT_STRING;
  WString text = item.caption_;
  info.dwTypeData = const_cast<wchar_t*>(Wide(text));
  SetMenuItemInfoW(menu_, item.id_, FALSE, &info);
}

void PopupMenu::UpdateCheck(const MenuItem& item) {
  if (menu_) CheckMenuItem(menu_, item.id_, MF_BYCOMMAND | (item.checked_ ? MF_CHECKED : MF_UNCHECKED));
}

void PopupMenu::UpdateEnabled(const MenuItem& item) {
  // By command: the entry may sit in a submenu.
  if (menu_) EnableMenuItem(menu_, item.id_, MF_BYCOMMAND | (item.enabled_ ? MF_ENABLED : MF_GRAYED));
}

void PopupMenu::Popup(int screenX, int screenY, HWND owner) {
  if (!menu_) return;
  OnPopup();
  // The owner must be the foreground window for the menu to close when the user clicks
  // elsewhere.
  SetForegroundWindow(GetAncestor(owner, GA_ROOT));
  const UINT chosen = static_cast<UINT>(TrackPopupMenuEx(
      menu_, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, screenX, screenY, owner, nullptr));
  PostMessageW(owner, WM_NULL, 0, 0);
  for (MenuItem* item : items_) {
    if (item->id_ == chosen && chosen != 0) {
      item->OnClick();
      break;
    }
  }
}

}  // namespace sm::forms
