#include "ui/sheetmosaic_cfg_unit.h"

#include "platform/win32/gdi.h"

namespace sm {

TForm3* Form3 = nullptr;

namespace {

// The design at 96 DPI (left, top, width, height inside the parent's client area).
constexpr int kClientWidth = 267;
constexpr int kClientHeight = 501;

constexpr forms::DesignRect kGroupBox1{8, 4, 249, 133};
constexpr forms::DesignRect kCheckBox3{11, 24, 158, 17};
constexpr forms::DesignRect kLabel1{102, 47, 45, 13};
constexpr forms::DesignRect kLabel2{181, 47, 36, 13};
constexpr forms::DesignRect kCheckBox1{29, 64, 75, 25};
constexpr forms::DesignRect kEdit1{102, 66, 67, 21};
constexpr forms::DesignRect kEdit2{175, 66, 63, 21};
constexpr forms::DesignRect kCheckBox2{29, 88, 75, 25};
constexpr forms::DesignRect kEdit3{102, 90, 67, 21};
constexpr forms::DesignRect kEdit4{175, 90, 63, 21};

constexpr forms::DesignRect kGroupBox2{8, 143, 249, 138};
constexpr forms::DesignRect kLabel3{31, 17, 70, 13};
constexpr forms::DesignRect kEdit5{117, 14, 121, 21};
constexpr forms::DesignRect kLabel4{31, 41, 78, 13};
constexpr forms::DesignRect kEdit6{117, 38, 121, 21};
constexpr forms::DesignRect kLabel6{31, 65, 73, 13};
constexpr forms::DesignRect kEdit7{117, 62, 121, 21};
constexpr forms::DesignRect kLabel8{31, 89, 73, 13};
constexpr forms::DesignRect kEdit8{117, 86, 121, 21};
constexpr forms::DesignRect kCheckBox5{14, 112, 224, 17};

constexpr forms::DesignRect kGroupBox3{8, 287, 249, 42};
constexpr forms::DesignRect kCheckBox4{16, 20, 230, 17};

constexpr forms::DesignRect kGroupBox4{8, 336, 251, 105};
constexpr forms::DesignRect kLabel5{14, 24, 83, 13};
constexpr forms::DesignRect kEdit9{102, 21, 136, 21};
constexpr forms::DesignRect kLabel7{16, 46, 59, 13};
constexpr forms::DesignRect kEdit10{102, 45, 136, 21};
constexpr forms::DesignRect kLabel9{16, 70, 59, 13};
constexpr forms::DesignRect kEdit11{102, 69, 136, 21};

constexpr forms::DesignRect kButton1{44, 460, 75, 25};
constexpr forms::DesignRect kButton2{125, 460, 75, 25};

// How far right (96 DPI, in the parent) a caption may grow before it would run under the
// next control or the group's frame. The design's widths were measured with a narrower
// Japanese face than some systems link to Tahoma; where there is room, a caption grows
// instead of being cut.
constexpr int kGroupInner = 246;
constexpr int kBeforeEdit1 = 100, kBeforeEdit2 = 173, kBeforeSizeEdits = 115, kBeforeCommandEdits = 100;

int CaptionWidth96(forms::Window& control, HFONT font, int extra96) {
  const win32::WindowDc dc(control.Handle());
  if (!dc) return 0;
  const win32::SelectGuard select(dc.Get(), font);
  const WString text = control.Text();
  // Measured the way the controls draw their captions, glyphs from linked fonts included.
  RECT r{0, 0, 0, 0};
  DrawTextW(dc.Get(), win32::Wide(text), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  const int dpi = static_cast<int>(control.Dpi());
  return ((r.right - r.left) * 96 + dpi - 1) / dpi + extra96;
}

}  // namespace

TForm3::TForm3(forms::Form& owner) {
  forms::FormOptions options;
  options.caption = u"設定";
  options.clientWidth96 = kClientWidth;
  options.clientHeight96 = kClientHeight;
  options.toolWindow = true;
  options.centerOnScreen = true;
  Create(options, &owner);
  CreateControls();
  CheckBox1.OnClick = [this] { CheckBox1Click(); };
  CheckBox2.OnClick = [this] { CheckBox2Click(); };
  CheckBox3.OnClick = [this] { CheckBox3Click(); };
}

TForm3::~TForm3() { Destroy(); }

void TForm3::CreateControls() {
  // Windows steps through the controls in the order they were made, so each parent's
  // controls are made in the design's tab order; the labels take no focus.
  GroupBox1.Create(*this, kGroupBox1, u"属性取得");
  Label1.Create(GroupBox1, kLabel1, u"ブロック名");
  Label2.Create(GroupBox1, kLabel2, u"属性名");
  Edit1.Create(GroupBox1, kEdit1);
  Edit2.Create(GroupBox1, kEdit2);
  CheckBox1.Create(GroupBox1, kCheckBox1, u"シート番号", state_.CheckBox1());
  CheckBox2.Create(GroupBox1, kCheckBox2, u"ページ番号", state_.CheckBox2());
  Edit3.Create(GroupBox1, kEdit3);
  Edit4.Create(GroupBox1, kEdit4);
  CheckBox3.Create(GroupBox1, kCheckBox3, u"キャプチャ時、属性を取得する", state_.CheckBox3());

  GroupBox2.Create(*this, kGroupBox2, u"画像");
  Label3.Create(GroupBox2, kLabel3, u"ビットマップの幅");
  Edit5.Create(GroupBox2, kEdit5);
  Label4.Create(GroupBox2, kLabel4, u"ビットマップの高さ");
  Edit6.Create(GroupBox2, kEdit6);
  Label6.Create(GroupBox2, kLabel6, u"タイトルの高さ１");
  Edit7.Create(GroupBox2, kEdit7);
  Label8.Create(GroupBox2, kLabel8, u"タイトルの高さ２");
  Edit8.Create(GroupBox2, kEdit8);
  // The sizes are positive numbers: the fields take digits only.
  for (forms::Edit* size : {&Edit5, &Edit6, &Edit7, &Edit8}) size->SetDigitsOnly();
  CheckBox5.Create(GroupBox2, kCheckBox5, u"シート番号または、ページ番号を表示する", state_.CheckBox5());

  GroupBox3.Create(*this, kGroupBox3, u"動作");
  CheckBox4.Create(GroupBox3, kCheckBox4, u"ダブルクリックで Autocad をアクティブにする", state_.CheckBox4());

  Button1.Create(*this, kButton1, u"OK", forms::mrOk);
  Button2.Create(*this, kButton2, u"キャンセル", forms::mrCancel);

  GroupBox4.Create(*this, kGroupBox4, u"コマンド");
  Label5.Create(GroupBox4, kLabel5, u"ロードLISPファイル");
  Edit9.Create(GroupBox4, kEdit9);
  Label7.Create(GroupBox4, kLabel7, u"実行コマンド");
  Edit10.Create(GroupBox4, kEdit10);
  Label9.Create(GroupBox4, kLabel9, u"コマンド説明");
  Edit11.Create(GroupBox4, kEdit11);

  // A check box needs room for its box and the gap before the caption as well.
  const int box = 20;
  FitCaption(Label1, kBeforeEdit2, 0);
  FitCaption(Label2, kGroupInner, 0);
  FitCaption(CheckBox1, kBeforeEdit1, box);
  FitCaption(CheckBox2, kBeforeEdit1, box);
  FitCaption(CheckBox3, kGroupInner, box);
  for (forms::Label* label : {&Label3, &Label4, &Label6, &Label8}) FitCaption(*label, kBeforeSizeEdits, 0);
  FitCaption(CheckBox5, kGroupInner, box);
  FitCaption(CheckBox4, kGroupInner, box);
  for (forms::Label* label : {&Label5, &Label7, &Label9}) FitCaption(*label, kBeforeCommandEdits, 0);
}

void TForm3::CheckBox1Click() {
  state_.Clicked(HandledBox::CheckBox1, ShownChecks());
  ShowState(false);
}

void TForm3::CheckBox2Click() {
  state_.Clicked(HandledBox::CheckBox2, ShownChecks());
  ShowState(false);
}

void TForm3::CheckBox3Click() {
  state_.Clicked(HandledBox::CheckBox3, ShownChecks());
  ShowState(false);
}

CheckBoxStates TForm3::ShownChecks() const {
  return {CheckBox1.Checked(), CheckBox2.Checked(), CheckBox3.Checked(), CheckBox4.Checked(), CheckBox5.Checked()};
}

void TForm3::ShowState(bool withTexts) {
  // The state has run the couplings already; the controls only follow it.
  forms::Event<>::Suppress quiet1(CheckBox1.OnClick), quiet2(CheckBox2.OnClick), quiet3(CheckBox3.OnClick);
  CheckBox1.SetChecked(state_.CheckBox1());
  CheckBox2.SetChecked(state_.CheckBox2());
  CheckBox3.SetChecked(state_.CheckBox3());
  CheckBox4.SetChecked(state_.CheckBox4());
  CheckBox5.SetChecked(state_.CheckBox5());
  CheckBox1.SetEnabled(state_.CheckBox1Enabled);
  CheckBox2.SetEnabled(state_.CheckBox2Enabled);
  Edit1.SetEnabled(state_.Edit1Enabled);
  Edit2.SetEnabled(state_.Edit2Enabled);
  Edit3.SetEnabled(state_.Edit3Enabled);
  Edit4.SetEnabled(state_.Edit4Enabled);
  Label1.SetEnabled(state_.Label1Enabled);
  Label2.SetEnabled(state_.Label2Enabled);
  if (!withTexts) return;
  Edit1.SetText(state_.Edit1);
  Edit2.SetText(state_.Edit2);
  Edit3.SetText(state_.Edit3);
  Edit4.SetText(state_.Edit4);
  Edit5.SetText(state_.Edit5);
  Edit6.SetText(state_.Edit6);
  Edit7.SetText(state_.Edit7);
  Edit8.SetText(state_.Edit8);
  Edit9.SetText(state_.Edit9);
  Edit10.SetText(state_.Edit10);
  Edit11.SetText(state_.Edit11);
}

void TForm3::TakeTexts() {
  state_.Edit1 = Edit1.Text();
  state_.Edit2 = Edit2.Text();
  state_.Edit3 = Edit3.Text();
  state_.Edit4 = Edit4.Text();
  state_.Edit5 = Edit5.Text();
  state_.Edit6 = Edit6.Text();
  state_.Edit7 = Edit7.Text();
  state_.Edit8 = Edit8.Text();
  state_.Edit9 = Edit9.Text();
  state_.Edit10 = Edit10.Text();
  state_.Edit11 = Edit11.Text();
  state_.TakeChecks(ShownChecks());
}

void TForm3::Fill(const ShotSettings& shot, const FormFields& fields) {
  state_.Fill(shot, fields);
  ShowState(true);
}

void TForm3::ReadBack(ShotSettings& shot, FormFields& fields) {
  TakeTexts();
  state_.ReadBack(shot, fields);
}

void TForm3::FitCaption(forms::Window& control, int maxRight96, int extra96) {
  forms::DesignRect bounds = control.DesignBounds();
  const int room = maxRight96 - bounds.left;
  int needed = CaptionWidth96(control, control.FontHandle(), extra96);
  if (needed <= bounds.width) return;
  if (room > bounds.width) {
    bounds.width = needed < room ? needed : room;
    control.SetDesignBounds(bounds);
  }
  // Still cut: a slightly smaller face, the largest that shows the whole caption.
  for (std::size_t i = 0; i < smallFonts_.size() && needed > bounds.width; ++i) {
    needed = CaptionWidth96(control, smallFonts_[i].ForDpi(control.Dpi()), extra96);
    if (needed <= bounds.width || i + 1 == smallFonts_.size()) {
      smallCaptions_.push_back({&control, i});
      SendMessageW(control.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(smallFonts_[i].ForDpi(control.Dpi())), TRUE);
    }
  }
}

LRESULT TForm3::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_ACTIVATE) {
    // Keep the focus inside the dialog across activations, starting at the first
    // control of the tab order, as a dialog does.
    if (LOWORD(wp) == WA_INACTIVE) {
      HWND focus = GetFocus();
      if (focus && IsChild(Handle(), focus)) lastFocus_ = focus;
    } else {
      HWND target = lastFocus_ && IsWindow(lastFocus_) ? lastFocus_ : Edit1.Handle();
      if (!IsWindowEnabled(target)) target = CheckBox3.Handle();
      ::SetFocus(target);
      return 0;
    }
  }
  const LRESULT result = Form::HandleMessage(msg, wp, lp);
  if (msg == WM_DPICHANGED) {
    // The form has given every control its own font again.
    for (const auto& [control, font] : smallCaptions_) {
      SendMessageW(control->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(smallFonts_[font].ForDpi(Dpi())), TRUE);
    }
  }
  return result;
}

}  // namespace sm
