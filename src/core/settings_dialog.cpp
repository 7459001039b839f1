#include "core/settings_dialog.h"

#include "core/int_rule.h"

namespace sm {

void SettingsDialogState::SetCheckBox1(bool checked) {
  if (checkBox1_ == checked) return;
  checkBox1_ = checked;
  CheckBox1Click();
}

void SettingsDialogState::SetCheckBox2(bool checked) {
  if (checkBox2_ == checked) return;
  checkBox2_ = checked;
  CheckBox2Click();
}

void SettingsDialogState::SetCheckBox3(bool checked) {
  if (checkBox3_ == checked) return;
  checkBox3_ = checked;
  CheckBox3Click();
}

// The chain ends by itself: the partner's handler sets this box to the state it already has.
void SettingsDialogState::CheckBox1Click() { SetCheckBox2(!checkBox1_); }
void SettingsDialogState::CheckBox2Click() { SetCheckBox1(!checkBox2_); }

void SettingsDialogState::CheckBox3Click() {
  const bool on = checkBox3_;
  CheckBox1Enabled = on;
  CheckBox2Enabled = on;
  Edit1Enabled = on;
  Edit2Enabled = on;
  Edit3Enabled = on;
  Edit4Enabled = on;
  Label1Enabled = on;
  Label2Enabled = on;
}

CheckBoxStates SettingsDialogState::Checks() const {
  return {checkBox1_, checkBox2_, checkBox3_, checkBox4_, checkBox5_};
}

CheckBoxStates SettingsDialogState::Clicked(HandledBox clicked, const CheckBoxStates& shown) {
  // Every other box as the user left it first: the window shows the state afterwards, so a
  // box that the state still held at an older value would be put back.
  CheckBoxStates before = shown;
  switch (clicked) {
    case HandledBox::CheckBox1: before.CheckBox1 = checkBox1_; break;
    case HandledBox::CheckBox2: before.CheckBox2 = checkBox2_; break;
    case HandledBox::CheckBox3: before.CheckBox3 = checkBox3_; break;
  }
  TakeChecks(before);
  switch (clicked) {
    case HandledBox::CheckBox1: SetCheckBox1(shown.CheckBox1); break;
    case HandledBox::CheckBox2: SetCheckBox2(shown.CheckBox2); break;
    case HandledBox::CheckBox3: SetCheckBox3(shown.CheckBox3); break;
  }
  return Checks();
}

void SettingsDialogState::TakeChecks(const CheckBoxStates& shown) {
  checkBox1_ = shown.CheckBox1;
  checkBox2_ = shown.CheckBox2;
  checkBox3_ = shown.CheckBox3;
  checkBox4_ = shown.CheckBox4;
  checkBox5_ = shown.CheckBox5;
}

void SettingsDialogState::Fill(const ShotSettings& shot, const FormFields& fields) {
  Edit1 = fields.BlkName1;
  Edit2 = fields.AttName1;
  Edit3 = fields.BlkName2;
  Edit4 = fields.AttName2;
  Edit5 = IntegerText(shot.BmpWidth);
  Edit6 = IntegerText(shot.BmpHeight);
  Edit7 = IntegerText(shot.TitleHeight1);
  Edit8 = IntegerText(shot.TitleHeight2);
  SetCheckBox1(fields.AttFlag1);
  SetCheckBox2(fields.AttFlag2);
  SetCheckBox4(shot.ActiveFlag);
  SetCheckBox3(shot.CmtGetFlag);
  SetCheckBox5(shot.CmtDispFlag);
  Edit9 = fields.LspFileName;
  Edit10 = fields.LspCommand;
  Edit11 = fields.LspCmdName;
}

std::int32_t SizeFromText(WStringView text, std::int32_t previous) {
  const auto value = ParseInteger(text);
  return value && *value > 0 ? *value : previous;
}

void SettingsDialogState::ReadBack(ShotSettings& shot, FormFields& fields) const {
  fields.BlkName1 = Edit1;
  fields.AttName1 = Edit2;
  fields.BlkName2 = Edit3;
  fields.AttName2 = Edit4;

  shot.BmpWidth = SizeFromText(Edit5, shot.BmpWidth);
  shot.BmpHeight = SizeFromText(Edit6, shot.BmpHeight);
  shot.TitleHeight1 = SizeFromText(Edit7, shot.TitleHeight1);
  shot.TitleHeight2 = SizeFromText(Edit8, shot.TitleHeight2);

  // Flag 1 with its pair, then flag 2 with its pair: the page-number variant wins when both
  // are chosen, and an incomplete variant leaves the active pair as it was.
  fields.AttFlag1 = checkBox1_;
  fields.AttFlag2 = checkBox2_;
  TakeOverActivePair(fields);

  shot.ActiveFlag = checkBox4_;
  shot.CmtGetFlag = checkBox3_;
  shot.CmtDispFlag = checkBox5_;

  fields.LspFileName = Edit9;
  fields.LspCommand = Edit10;
  fields.LspCmdName = Edit11;
}

}  // namespace sm
