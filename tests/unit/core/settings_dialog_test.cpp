#include "core/settings_dialog.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace sm {
namespace {

struct VariantCase {
  bool attFlag1, attFlag2;
  bool shown1, shown2;
};

class VariantBoxes : public ::testing::TestWithParam<VariantCase> {};

// Filling a fresh dialog runs the couplings, so CheckBox2 shows AttFlag2 and CheckBox1 its
// opposite, whatever AttFlag1 says; OK then stores what is shown.
TEST_P(VariantBoxes, ShowTheSecondFlagAndItsOpposite) {
  const auto& c = GetParam();
  ShotSettings shot;
  FormFields fields;
  fields.AttFlag1 = c.attFlag1;
  fields.AttFlag2 = c.attFlag2;
  SettingsDialogState dialog;
  dialog.Fill(shot, fields);
  EXPECT_EQ(dialog.CheckBox1(), c.shown1);
  EXPECT_EQ(dialog.CheckBox2(), c.shown2);

  dialog.ReadBack(shot, fields);
  EXPECT_EQ(fields.AttFlag1, c.shown1);
  EXPECT_EQ(fields.AttFlag2, c.shown2);
}

INSTANTIATE_TEST_SUITE_P(FourRows, VariantBoxes,
                         ::testing::Values(VariantCase{true, false, true, false},
                                           VariantCase{false, true, false, true},
                                           VariantCase{true, true, false, true},
                                           VariantCase{false, false, true, false}));

TEST(SettingsDialog, ClickingEitherVariantBoxMovesTheCheck) {
  SettingsDialogState dialog;
  for (int click = 0; click < 4; ++click) {
    const bool wasFirst = dialog.CheckBox1();
    if (click % 2 == 0) dialog.SetCheckBox1(!dialog.CheckBox1());
    else dialog.SetCheckBox2(!dialog.CheckBox2());
    EXPECT_NE(dialog.CheckBox1(), wasFirst) << "click " << click;
    EXPECT_NE(dialog.CheckBox1(), dialog.CheckBox2()) << "click " << click;
  }
}

TEST(SettingsDialog, FetchSwitchEnablesTheVariantControls) {
  SettingsDialogState dialog;
  auto enabled = [&] {
    return std::vector<bool>{dialog.CheckBox1Enabled, dialog.CheckBox2Enabled, dialog.Edit1Enabled,
                             dialog.Edit2Enabled,     dialog.Edit3Enabled,     dialog.Edit4Enabled,
                             dialog.Label1Enabled,    dialog.Label2Enabled};
  };
  EXPECT_EQ(enabled(), std::vector<bool>(8, true));  // design state

  ShotSettings shot;
  shot.CmtGetFlag = false;
  dialog.Fill(shot, FormFields{});
  EXPECT_FALSE(dialog.CheckBox3());
  EXPECT_EQ(enabled(), std::vector<bool>(8, false));

  dialog.SetCheckBox3(true);
  EXPECT_EQ(enabled(), std::vector<bool>(8, true));

  // Setting the state it already has runs nothing: a disabled control stays disabled.
  dialog.Edit1Enabled = false;
  dialog.SetCheckBox3(true);
  EXPECT_FALSE(dialog.Edit1Enabled);
}

TEST(SettingsDialog, FillShowsEverySetting) {
  ShotSettings shot;
  shot.BmpWidth = 300;
  shot.TitleHeight2 = -4;
  shot.ActiveFlag = true;
  shot.CmtDispFlag = false;
  FormFields fields;
  fields.BlkName1 = u"B1";
  fields.AttName1 = u"A1";
  fields.BlkName2 = u"B2";
  fields.AttName2 = u"A2";
  fields.LspFileName = u"f.lsp";
  fields.LspCommand = u"(cmd)";
  fields.LspCmdName = u"名前";
  SettingsDialogState dialog;
  dialog.Fill(shot, fields);
  EXPECT_EQ(dialog.Edit1, u"B1");
  EXPECT_EQ(dialog.Edit2, u"A1");
  EXPECT_EQ(dialog.Edit3, u"B2");
  EXPECT_EQ(dialog.Edit4, u"A2");
  EXPECT_EQ(dialog.Edit5, u"300");
  EXPECT_EQ(dialog.Edit6, u"168");
  EXPECT_EQ(dialog.Edit7, u"20");
  EXPECT_EQ(dialog.Edit8, u"-4");
  EXPECT_EQ(dialog.Edit9, u"f.lsp");
  EXPECT_EQ(dialog.Edit10, u"(cmd)");
  EXPECT_EQ(dialog.Edit11, u"名前");
  EXPECT_TRUE(dialog.CheckBox4());
  EXPECT_FALSE(dialog.CheckBox5());
}

struct SizeCase {
  const char16_t* typed;
  std::int32_t expected;  // previous value is 168
};

class SizeField : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SizeField, TakesPositiveIntegersOnly) {
  EXPECT_EQ(SizeFromText(GetParam().typed, 168), GetParam().expected) << ToUtf8(GetParam().typed);
}

INSTANTIATE_TEST_SUITE_P(Table, SizeField,
                         ::testing::Values(SizeCase{u"0x100", 256}, SizeCase{u" 300", 300},
                                           SizeCase{u"300 ", 168}, SizeCase{u"abc", 168},
                                           SizeCase{u"", 168}, SizeCase{u"0", 168},
                                           SizeCase{u"-5", 168}, SizeCase{u"1", 1}));

TEST(SettingsDialog, ReadBackTakesEveryFieldAndTheChosenPair) {
  ShotSettings shot;
  FormFields fields;
  SettingsDialogState dialog;
  dialog.Fill(shot, fields);
  dialog.Edit1 = u" 図面枠 ";  // names are taken as typed, blanks included
  dialog.Edit2 = u"図番";
  dialog.Edit3 = u"PAGEBLK";
  dialog.Edit4 = u"PAGE";
  dialog.Edit5 = u"300";
  dialog.Edit6 = u"tall";
  dialog.Edit7 = u"$10";
  dialog.Edit8 = u"0";
  dialog.SetCheckBox2(true);
  dialog.SetCheckBox4(true);
  dialog.SetCheckBox5(false);
  dialog.SetCheckBox3(false);
  dialog.Edit9 = u"a.lsp";
  dialog.Edit10 = u"(go)";
  dialog.Edit11 = u"実行";
  dialog.ReadBack(shot, fields);

  EXPECT_EQ(fields.BlkName1, u" 図面枠 ");
  EXPECT_EQ(fields.AttName1, u"図番");
  EXPECT_EQ(fields.BlkName2, u"PAGEBLK");
  EXPECT_EQ(fields.AttName2, u"PAGE");
  EXPECT_EQ(shot.BmpWidth, 300);
  EXPECT_EQ(shot.BmpHeight, 168);
  EXPECT_EQ(shot.TitleHeight1, 16);
  EXPECT_EQ(shot.TitleHeight2, 42);
  EXPECT_FALSE(fields.AttFlag1);
  EXPECT_TRUE(fields.AttFlag2);
  EXPECT_EQ(fields.BlkName, u"PAGEBLK");
  EXPECT_EQ(fields.AttName, u"PAGE");
  EXPECT_TRUE(shot.ActiveFlag);
  EXPECT_FALSE(shot.CmtDispFlag);
  EXPECT_FALSE(shot.CmtGetFlag);
  EXPECT_EQ(fields.LspFileName, u"a.lsp");
  EXPECT_EQ(fields.LspCommand, u"(go)");
  EXPECT_EQ(fields.LspCmdName, u"実行");
}

struct PairCase {
  const char* label;
  const char16_t *blk1, *att1, *blk2, *att2;
  bool chooseSecond;
  const char16_t *blk, *att;  // active pair after OK; it was OLD/OLDATT before
};

class ActivePair : public ::testing::TestWithParam<PairCase> {};

TEST_P(ActivePair, AfterOk) {
  const auto& c = GetParam();
  ShotSettings shot;
  FormFields fields;
  fields.BlkName = u"OLD";
  fields.AttName = u"OLDATT";
  SettingsDialogState dialog;
  dialog.Fill(shot, fields);
  dialog.Edit1 = c.blk1;
  dialog.Edit2 = c.att1;
  dialog.Edit3 = c.blk2;
  dialog.Edit4 = c.att2;
  dialog.SetCheckBox2(c.chooseSecond);
  dialog.ReadBack(shot, fields);
  EXPECT_EQ(fields.BlkName, c.blk);
  EXPECT_EQ(fields.AttName, c.att);
  EXPECT_EQ(fields.AttFlag2, c.chooseSecond);
  EXPECT_EQ(fields.AttName2, c.att2);  // the choice and the names are stored either way
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ActivePair,
    ::testing::Values(PairCase{"SheetChosen", u"B1", u"A1", u"B2", u"A2", false, u"B1", u"A1"},
                      PairCase{"PageChosen", u"B1", u"A1", u"B2", u"A2", true, u"B2", u"A2"},
                      PairCase{"PageWithEmptyTag", u"B1", u"A1", u"B2", u"", true, u"OLD", u"OLDATT"},
                      PairCase{"SheetWithEmptyBlock", u"", u"A1", u"B2", u"A2", false, u"OLD", u"OLDATT"}),
    [](const auto& info) { return info.param.label; });

TEST(SettingsDialog, DisabledVariantControlsStillPassTheirValuesThrough) {
  ShotSettings shot;
  shot.CmtGetFlag = false;
  FormFields fields;
  fields.BlkName1 = u"KEEP1";
  fields.AttName2 = u"KEEP2";
  fields.AttFlag2 = true;
  SettingsDialogState dialog;
  dialog.Fill(shot, fields);
  ASSERT_FALSE(dialog.Edit1Enabled);
  FormFields after = fields;
  dialog.ReadBack(shot, after);
  EXPECT_EQ(after.BlkName1, u"KEEP1");
  EXPECT_EQ(after.AttName2, u"KEEP2");
  EXPECT_TRUE(after.AttFlag2);
  EXPECT_FALSE(shot.CmtGetFlag);
}

// The window's side of the dialog: a click toggles the box under the mouse; for a box with
// a handler the window then shows what the dialog state answers. OK takes every box as
// shown before reading the settings back.
class DialogWindow {
 public:
  DialogWindow(const ShotSettings& shot, const FormFields& fields) {
    state_.Fill(shot, fields);
    shown_ = state_.Checks();
  }

  void Click(int box) {
    bool* face[] = {&shown_.CheckBox1, &shown_.CheckBox2, &shown_.CheckBox3, &shown_.CheckBox4, &shown_.CheckBox5};
    *face[box - 1] = !*face[box - 1];
    if (box <= 3) shown_ = state_.Clicked(static_cast<HandledBox>(box - 1), shown_);
  }

  void Ok(ShotSettings& shot, FormFields& fields) {
    state_.TakeChecks(shown_);
    state_.ReadBack(shot, fields);
  }

  const CheckBoxStates& Shown() const { return shown_; }

 private:
  SettingsDialogState state_;
  CheckBoxStates shown_;
};

struct ClickCase {
  const char* label;
  std::vector<int> clicks;  // box numbers, in the user's order
  CheckBoxStates after;     // from the defaults: sheet, fetch, activate on, display off
};

void PrintTo(const ClickCase& c, std::ostream* out) { *out << c.label; }

class ClickOrder : public ::testing::TestWithParam<ClickCase> {};

// A click changes its own box and the boxes that it couples, never the others.
TEST_P(ClickOrder, LeavesUncoupledBoxesAsTheUserLeftThem) {
  const auto& c = GetParam();
  ShotSettings shot;
  FormFields fields;
  DialogWindow window(shot, fields);
  for (int box : c.clicks) window.Click(box);
  const auto& shown = window.Shown();
  EXPECT_EQ(shown.CheckBox1, c.after.CheckBox1);
  EXPECT_EQ(shown.CheckBox2, c.after.CheckBox2);
  EXPECT_EQ(shown.CheckBox3, c.after.CheckBox3);
  EXPECT_EQ(shown.CheckBox4, c.after.CheckBox4);
  EXPECT_EQ(shown.CheckBox5, c.after.CheckBox5);

  window.Ok(shot, fields);
  EXPECT_EQ(fields.AttFlag1, c.after.CheckBox1);
  EXPECT_EQ(fields.AttFlag2, c.after.CheckBox2);
  EXPECT_EQ(shot.CmtGetFlag, c.after.CheckBox3);
  EXPECT_EQ(shot.ActiveFlag, c.after.CheckBox4);
  EXPECT_EQ(shot.CmtDispFlag, c.after.CheckBox5);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ClickOrder,
    ::testing::Values(ClickCase{"DisplayThenPage", {5, 2}, {false, true, true, true, true}},
                      ClickCase{"DisplayThenSheet", {5, 1}, {false, true, true, true, true}},
                      ClickCase{"DisplayThenFetch", {5, 3}, {true, false, false, true, true}},
                      ClickCase{"ActivateThenPage", {4, 2}, {false, true, true, false, false}},
                      ClickCase{"ActivateThenFetch", {4, 3}, {true, false, false, false, false}},
                      ClickCase{"PageThenDisplayThenSheet", {2, 5, 1}, {true, false, true, true, true}},
                      ClickCase{"BothThenEveryHandledBox", {4, 5, 1, 2, 3}, {true, false, false, false, true}},
                      ClickCase{"FetchOffThenDisplayThenFetchOn", {3, 5, 3}, {true, false, true, true, true}}),
    [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace sm
