#pragma once
// A choose-only drop-down list whose items carry a 32-bit number.
#include <cstdint>

#include "ui/forms/event.h"
#include "ui/forms/window.h"

namespace sm::forms {

class ComboBox : public Window {
 public:
  // Items shown at once when the list drops down.
  void Create(Window& parent, const DesignRect& bounds, int dropDownCount);

  void Clear();
  void AddItem(const WString& text, std::int32_t value);
  int Count() const;
  // The number attached to an item; -1 outside the items.
  std::int32_t ItemValue(int index) const;

  // -1 when nothing is selected. Setting selects that item, or nothing when the index is
  // outside the items; it never runs OnChange.
  int ItemIndex() const;
  void SetItemIndex(int index);

  // The user chose an item.
  Event<> OnChange;

 protected:
  bool OnCommand(WORD code) override;
  int WindowHeightFor(int scaledHeight) const override;

 private:
  int dropDownCount_ = 8;
};

}  // namespace sm::forms
