#pragma once
// The settings dialog as plain state: what its edits hold, which check boxes are checked
// and which controls are enabled. The window shows this state; the couplings between the
// check boxes and the filling and reading back of the settings are worked out here.
#include "core/form_fields.h"
#include "core/shot_settings.h"
#include "core/text.h"

namespace sm {

// The five check boxes' checked states as the window shows them.
struct CheckBoxStates {
  bool CheckBox1 = false, CheckBox2 = false, CheckBox3 = false, CheckBox4 = false, CheckBox5 = false;
  bool operator==(const CheckBoxStates&) const = default;
};

// The boxes whose clicks run a handler.
enum class HandledBox { CheckBox1, CheckBox2, CheckBox3 };

class SettingsDialogState {
 public:
  // Texts of Edit1 to Edit11.
  WString Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11;

  // Checked states; a box changes only through SetCheckBoxN, which runs its click handler.
  bool CheckBox1() const { return checkBox1_; }
  bool CheckBox2() const { return checkBox2_; }
  bool CheckBox3() const { return checkBox3_; }
  bool CheckBox4() const { return checkBox4_; }
  bool CheckBox5() const { return checkBox5_; }

  // Setting a box to a new state runs its click handler, whether the user clicked it or
  // the program set it; setting the state it already has runs nothing.
  void SetCheckBox1(bool checked);
  void SetCheckBox2(bool checked);
  void SetCheckBox3(bool checked);
  void SetCheckBox4(bool checked) { checkBox4_ = checked; }
  void SetCheckBox5(bool checked) { checkBox5_ = checked; }

  // The click handlers. The two variant boxes keep each other opposite; the fetch switch
  // enables or disables everything that belongs to the variants.
  void CheckBox1Click();
  void CheckBox2Click();
  void CheckBox3Click();

  CheckBoxStates Checks() const;

  // The user has just clicked `clicked` and the window shows `shown`, that box already
  // toggled. Runs its handler and returns what the window must show now.
  CheckBoxStates Clicked(HandledBox clicked, const CheckBoxStates& shown);

  // Every box as the window shows it, running no handler (the window ran them already).
  void TakeChecks(const CheckBoxStates& shown);

  // Enabled states that CheckBox3Click sets.
  bool CheckBox1Enabled = true, CheckBox2Enabled = true;
  bool Edit1Enabled = true, Edit2Enabled = true, Edit3Enabled = true, Edit4Enabled = true;
  bool Label1Enabled = true, Label2Enabled = true;

  // The dialog's controls from the settings, in the fixed order, the couplings running as
  // the boxes change. Starts from whatever state the dialog has (the design state when new).
  void Fill(const ShotSettings& shot, const FormFields& fields);

  // On OK: the settings from the controls, in the fixed order. Names are taken as typed;
  // a size that is not an integer, or is zero or below, keeps its previous value; the
  // active pair is taken over from the chosen variant.
  void ReadBack(ShotSettings& shot, FormFields& fields) const;

 private:
  // The design state: sheet number chosen, attributes fetched, cells showing the comment.
  bool checkBox1_ = true, checkBox2_ = false, checkBox3_ = true, checkBox4_ = false, checkBox5_ = true;
};

// A size typed in the dialog: the number when it is a positive integer, else previous.
std::int32_t SizeFromText(WStringView text, std::int32_t previous);

}  // namespace sm
