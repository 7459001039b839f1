// libFuzzer target for the settings file: the byte decoding, the INI reader and updater,
// and a load / save / load round of the program's settings through an in-memory file.
//
// The input is the file's bytes. Beyond crashes it checks, for any input:
// - the encoding the program writes decodes back to the same text;
// - reading and writing keeps every line as it was (only the line ends become CR LF);
// - an updated key reads back as set, every other probed key reads as before, and every
//   line that was there before is still there, in order, unless it was the key's own line;
// - what the program loads from the file it saves again, and loads back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/form_fields.h"
#include "core/ini_document.h"
#include "core/settings_file.h"
#include "core/text.h"
// Relative, so that the fuzz build needs no include path of the tests.
#include "../tests/support/form_bounds_recorder.h"
#include "../tests/support/memory_files.h"

namespace {

using sm::IniDocument;
using sm::WString;
using sm::WStringView;

void Check(bool ok) {
  if (!ok) std::abort();
}

// Bytes as ISO 8859-1, standing in for the system's ANSI code page.
WString Latin1(std::string_view bytes) {
  WString out;
  for (char c : bytes) out += static_cast<char16_t>(static_cast<unsigned char>(c));
  return out;
}

// The lines as the reader sees them: split at CR LF, LF or a lone CR.
std::vector<WString> SplitLines(WStringView text) {
  std::vector<WString> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = start;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
    lines.emplace_back(text.substr(start, end - start));
    if (end < text.size() && text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ++end;
    start = end + 1;
  }
  return lines;
}

WString JoinCrLf(const std::vector<WString>& lines) {
  WString out;
  for (const WString& line : lines) out += line + u"\r\n";
  return out;
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

WStringView TrimBlanks(WStringView s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool SameName(WStringView a, WStringView b) {
  a = TrimBlanks(a);
  b = TrimBlanks(b);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

bool HasLineBreak(WStringView s) { return s.find_first_of(u"\r\n") != WStringView::npos; }

// A section name that comes back as the same section once written as "[name]".
bool UsableSection(WStringView s) { return !HasLineBreak(s); }

// A key name that comes back as a key once written as "name=value".
bool UsableKey(WStringView k) {
  const WStringView t = TrimBlanks(k);
  return !t.empty() && !HasLineBreak(k) && k.find(u'=') == WStringView::npos && t.front() != u'[' &&
         t.front() != u';';
}

// What Get must give for a value that was Set.
WString ExpectedReadBack(WStringView value) {
  WString v(value);
  for (auto& c : v) {
    if (c == u'\r' || c == u'\n') c = u' ';
  }
  return v.substr(0, IniDocument::kMaxValueLength);
}

// True when `before` is still in `after` as Set may leave it: same lines with one replaced,
// or all of them in order with lines added.
bool LinesSurvive(const std::vector<WString>& before, const std::vector<WString>& after) {
  if (after.size() < before.size()) return false;
  if (after.size() == before.size()) {
    std::size_t differing = 0;
    for (std::size_t i = 0; i < before.size(); ++i) differing += before[i] != after[i];
    return differing <= 1;
  }
  std::size_t matched = 0;
  for (const WString& line : after) {
    if (matched < before.size() && line == before[matched]) ++matched;
  }
  return matched == before.size() && after.size() - before.size() <= 3;
}

struct Name {
  WString section;
  WString key;
};

// Section and key names met in the text, to probe and update besides the program's own.
void CollectNames(const std::vector<WString>& lines, std::vector<Name>& names) {
  WString section;
  for (const WString& line : lines) {
    if (names.size() >= 12) return;
    const WStringView t = TrimBlanks(line);
    if (!t.empty() && t.front() == u'[') {
      const auto close = t.rfind(u']');
      if (close != WStringView::npos && close > 0) section = WString(TrimBlanks(t.substr(1, close - 1)));
    } else if (const auto eq = t.find(u'='); eq != WStringView::npos && eq > 0) {
      names.push_back({section, WString(t.substr(0, eq))});
    }
  }
}

void CheckUpdates(WStringView text) {
  const std::vector<WString> lines = SplitLines(text);
  IniDocument doc = IniDocument::Parse(text);
  Check(doc.Serialize() == JoinCrLf(lines));

  std::vector<Name> names = {{u"Form", u"Top"},          {u"vorn", u"BLKNAME1"},
                             {u"Vornshot", u"CmtGetFlag"}, {u" Vorn ", u"AttName2"},
                             {u"New", u"Key"},             {u"", u"Empty"}};
  CollectNames(lines, names);

  // Values drawn from the text itself plus the ones that need quoting or cutting.
  std::vector<WString> values = {u"", u" padded ", u"\"quoted\"", u"'x'", u"two\r\nlines", u"\"", u"a=b;c"};
  for (std::size_t i = 0; i < lines.size() && i < 4; ++i) values.push_back(lines[i]);
  values.push_back(WString(IniDocument::kMaxValueLength + 5, u'v'));

  std::vector<WString> current = lines;
  std::vector<std::optional<WString>> expected;
  for (const Name& p : names) expected.push_back(doc.Get(p.section, p.key));

  for (std::size_t n = 0; n < names.size(); ++n) {
    const Name& target = names[n];
    const WString& value = values[n % values.size()];
    doc.Set(target.section, target.key, value);
    const WString written = doc.Serialize();
    std::vector<WString> after = SplitLines(written);
    IniDocument reread = IniDocument::Parse(written);
    Check(reread.Serialize() == written);

    if (!UsableSection(target.section) || !UsableKey(target.key)) {
      // Names that cannot be written back: no crash, and nothing to hold it to.
      for (std::size_t i = 0; i < names.size(); ++i) expected[i] = reread.Get(names[i].section, names[i].key);
    } else {
      const WString readBack = ExpectedReadBack(value);
      Check(doc.Get(target.section, target.key) == readBack);
      Check(LinesSurvive(current, after));
      for (std::size_t i = 0; i < names.size(); ++i) {
        if (SameName(names[i].section, target.section) && SameName(names[i].key, target.key)) {
          expected[i] = readBack;
        }
        Check(reread.Get(names[i].section, names[i].key) == expected[i]);
      }
    }
    doc = std::move(reread);
    current = std::move(after);
  }
}

// Where the window system put the window before the settings were read.
class Bounds : public sm::fake::FormBoundsRecorder {
 public:
  Bounds() { b = sm::WindowBounds{100, 200, 500, 400}; }
};

bool SameFields(const sm::FormFields& a, const sm::FormFields& b) {
  return a.BlkName1 == b.BlkName1 && a.BlkName2 == b.BlkName2 && a.AttName1 == b.AttName1 &&
         a.AttName2 == b.AttName2 && a.AttFlag1 == b.AttFlag1 && a.AttFlag2 == b.AttFlag2 &&
         a.LspFileName == b.LspFileName && a.LspCmdName == b.LspCmdName && a.LspCommand == b.LspCommand;
}

bool SameShot(const sm::ShotSettings& a, const sm::ShotSettings& b) {
  return a.ActiveFlag == b.ActiveFlag && a.CmtDispFlag == b.CmtDispFlag && a.CmtGetFlag == b.CmtGetFlag;
}

void CheckSettingsRound(std::string_view bytes) {
  constexpr std::int32_t kScreenW = 1920, kScreenH = 1080;
  sm::fake::MemoryFiles files;
  files.decodeAnsi = Latin1;
  const WString path = sm::SettingsPathFor(files.ExecutablePath());
  files.files[path] = std::string(bytes);

  Bounds form;
  sm::ShotSettings shot;
  sm::FormFields fields;
  sm::LoadSettings(files, path, form, kScreenW, kScreenH, {}, shot, fields);

  const sm::SaveResult saved = sm::SaveSettings(files, path, form.b, shot, fields);
  Check(saved.ok);

  // Every line that is not one of the program's keys outlives the save, in order.
  static const WStringView kKeys[] = {u"Top",        u"Left",        u"Width",        u"Height",
                                      u"BlkName1",   u"BlkName2",    u"AttName1",     u"AttName2",
                                      u"AttFlag1",   u"AttFlag2",    u"ActiveFlag",   u"CmtDispFlag",
                                      u"CmtGetFlag", u"LispFileName", u"LispCmdName", u"LispCommand"};
  const std::vector<WString> after = SplitLines(sm::DecodeIniBytes(files.files[path], Latin1));
  std::size_t at = 0;
  for (const WString& line : SplitLines(sm::DecodeIniBytes(bytes, Latin1))) {
    const WStringView t = TrimBlanks(line);
    const auto eq = t.find(u'=');
    bool ownKey = false;
    if (eq != WStringView::npos && !t.empty() && t.front() != u'[' && t.front() != u';') {
      for (WStringView key : kKeys) ownKey = ownKey || SameName(t.substr(0, eq), key);
    }
    if (ownKey) continue;
    while (at < after.size() && after[at] != line) ++at;
    Check(at < after.size());
    ++at;
  }

  Bounds again;
  sm::ShotSettings shot2;
  sm::FormFields fields2;
  sm::LoadSettings(files, path, again, kScreenW, kScreenH, {}, shot2, fields2);
  Bounds corrected = form;
  sm::CorrectFormPosition(corrected, kScreenW, kScreenH);
  Check(again.b.Top == corrected.b.Top && again.b.Left == corrected.b.Left &&
        again.b.Width == corrected.b.Width && again.b.Height == corrected.b.Height);
  Check(SameShot(shot, shot2));
  Check(SameFields(fields, fields2));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const WString text = sm::DecodeIniBytes(bytes, Latin1);
  Check(sm::DecodeIniBytes(sm::EncodeIniText(text), Latin1) == text);
  if (sm::IsValidUtf8(bytes)) Check(sm::ToUtf8(sm::FromUtf8(bytes)) == bytes);

  CheckUpdates(text);
  CheckSettingsRound(bytes);
  return 0;
}
