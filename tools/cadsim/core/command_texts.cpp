#include "core/command_texts.h"

namespace cadsim {
namespace {

// The texts of the Japanese CAD program: cadsim's default.
constexpr CommandTexts kJapanese{
    u"テキスト ウィンドウ",
    u"コマンド: ",
    u"*キャンセル*",
    u"処理中...",
    u"変数名を入力 または [?]: ",
    u"{0} の新しい値を入力 <{1}>: ",
    u"{0} = {1} (読み込み専用)",
    u"未知の変数名です。 ? と入力すると一覧が表示されます。",
    u"値が無効です。",
    u"レイヤ前回の状態トラッキングのモードを入力 [オン(ON)/オフ(OFF)] <{0}>: ",
    u"オン",
    u"オフ",
    u"そのようなコマンド \"{0}\" はありません。",
    u"ウィンドウの隅を指定、尺度(nX または nXP)を入力、または "
    u"[全体(A)/中心(C)/ダイナミック(D)/オブジェクト範囲(E)/前画面(P)/尺度(S)/窓(W)/オブジェクト(O)] <リアルタイム>: ",
    u"ポイントまたはオプション キーワードが必要です。",
    u"1 つ目のコーナーを指定: ",
    u"もう一方のコーナーを指定: ",
    u"2D ポイントが必要です。",
    u"前画面は保存されていません。",
    u"値は正の数で、ゼロ以外である必要があります。",
    u"図面が開かれていません。",
    u"[ファイル ダイアログ: FILEDIA = 1 のため cadsim は書き出しを行いません]",
    u"ファイル名を入力 <{0}>: ",
    u"小数点以下の精度を入力 (0 ～ 16) または [オブジェクト(O)/バージョン(V)/バイナリ(B)] <{0}>: ",
    u"バージョンを入力 [R12/2000/2004/2007/2010/2013] <2013>: ",
    u"無効なオプション キーワードです。",
    u"cadsim はこのオプションに対応していません。",
    u"0 から 16 までの整数を入力してください。",
    u"図面を開けません: {0}: {1}",
    u"DXF ファイルを書き込めません: {0} (エラー {1})",
    u"; エラー: {0}",
    u"; エラー: LOAD に失敗しました: {0}",
    u"; エラー: 関数が定義されていません: {0}",
    u"; エラー: 入力されたリストの形式が正しくありません",
    u"処理中 {0}/{1}",
};

// The texts of the English CAD program (`--text-window en`).
constexpr CommandTexts kEnglish{
    u"Text Window",
    u"Command: ",
    u"*Cancel*",
    u"Processing...",
    u"Enter variable name or [?]: ",
    u"Enter new value for {0} <{1}>: ",
    u"{0} = {1} (read only)",
    u"Unknown variable name.  Type SETVAR ? for a list of variables.",
    u"Invalid value.",
    u"Enter LAYERPMODE mode [ON/OFF] <{0}>: ",
    u"ON",
    u"OFF",
    u"Unknown command \"{0}\".  Press F1 for help.",
    u"Specify corner of window, enter a scale factor (nX or nXP), or "
    u"[All/Center/Dynamic/Extents/Previous/Scale/Window/Object] <real time>: ",
    u"Point or option keyword required.",
    u"Specify first corner: ",
    u"Specify opposite corner: ",
    u"2D point required.",
    u"No previous view saved.",
    u"Value must be positive and nonzero.",
    u"No drawing is open.",
    u"[file dialog: cadsim writes nothing while FILEDIA = 1]",
    u"Enter file name <{0}>: ",
    u"Enter decimal places of accuracy (0 to 16) or [Objects/Version/Binary] <{0}>: ",
    u"Enter version [R12/2000/2004/2007/2010/2013] <2013>: ",
    u"Invalid option keyword.",
    u"cadsim does not support this option.",
    u"Requires an integer between 0 and 16.",
    u"Cannot open drawing: {0}: {1}",
    u"Cannot write DXF file: {0} (error {1})",
    u"; error: {0}",
    u"; error: LOAD failed: {0}",
    u"; error: no function definition: {0}",
    u"; error: malformed list on input",
    u"Processing {0}/{1}",
};

}  // namespace

WString CommandTexts::Fill(const char16_t* pattern, std::initializer_list<WString> parts) {
  // One pass over the pattern: a part that itself holds "{0}" stays as it is.
  WString out;
  for (const char16_t* p = pattern; *p; ++p) {
    if (p[0] == u'{' && p[1] >= u'0' && p[1] <= u'9' && p[2] == u'}') {
      const auto index = static_cast<std::size_t>(p[1] - u'0');
      if (index < parts.size()) {
        out += parts.begin()[index];
        p += 2;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

const CommandTexts& TextsFor(Language language) { return language == Language::English ? kEnglish : kJapanese; }

}  // namespace cadsim
