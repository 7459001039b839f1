#include "core/ini_document.h"

namespace sm {

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

WStringView TrimBlanks(WStringView text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

char16_t FoldAscii(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

bool SameName(WStringView a, WStringView b) {
  a = TrimBlanks(a);
  b = TrimBlanks(b);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

bool IsQuote(char16_t c) { return c == u'"' || c == u'\''; }

bool HasEnclosingQuotes(WStringView v) { return v.size() >= 2 && IsQuote(v.front()) && v.front() == v.back(); }

}  // namespace

IniDocument IniDocument::Parse(WStringView text) {
  IniDocument doc;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = start;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
    Line line;
    line.text = WString(text.substr(start, end - start));
    const WStringView trimmed = TrimBlanks(line.text);
    if (!trimmed.empty() && trimmed.front() == u'[') {
      const auto close = trimmed.rfind(u']');
      if (close != WStringView::npos && close > 0) {
        line.kind = Kind::Section;
        line.name = WString(TrimBlanks(trimmed.substr(1, close - 1)));
      }
    } else if (!trimmed.empty() && trimmed.front() != u';') {
      const auto equals = trimmed.find(u'=');
      if (equals != WStringView::npos && !TrimBlanks(trimmed.substr(0, equals)).empty()) {
        line.kind = Kind::Key;
        line.name = WString(TrimBlanks(trimmed.substr(0, equals)));
      }
    }
    doc.lines_.push_back(std::move(line));
    // One line end: CR LF, LF or a lone CR.
    if (end < text.size() && text[end] == u'\r') {
      ++end;
      if (end < text.size() && text[end] == u'\n') ++end;
    } else if (end < text.size()) {
      ++end;
    }
    start = end;
  }
  return doc;
}

std::size_t IniDocument::FindSection(WStringView section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind == Kind::Section && SameName(lines_[i].name, section)) return i;
  }
  return WString::npos;
}

std::size_t IniDocument::SectionEnd(std::size_t sectionLine) const {
  std::size_t i = sectionLine + 1;
  while (i < lines_.size() && lines_[i].kind != Kind::Section) ++i;
  return i;
}

std::optional<WString> IniDocument::Get(WStringView section, WStringView key) const {
  const std::size_t s = FindSection(section);
  if (s == WString::npos) return std::nullopt;
  const std::size_t end = SectionEnd(s);
  for (std::size_t i = s + 1; i < end; ++i) {
    const Line& line = lines_[i];
    if (line.kind != Kind::Key || !SameName(line.name, key)) continue;
    WStringView value = TrimBlanks(WStringView(line.text).substr(line.text.find(u'=') + 1));
    if (HasEnclosingQuotes(value)) value = value.substr(1, value.size() - 2);
    return WString(value.substr(0, kMaxValueLength));
  }
  return std::nullopt;
}

void IniDocument::Set(WStringView section, WStringView key, WStringView value) {
  WString stored(value);
  for (auto& c : stored) {
    if (c == u'\r' || c == u'\n') c = u' ';
  }
  if (!stored.empty() && (IsBlank(stored.front()) || IsBlank(stored.back()) || HasEnclosingQuotes(stored))) {
    stored.insert(stored.begin(), u'"');
    stored.push_back(u'"');
  }
  Line keyLine{Kind::Key, WString(key) + u"=" + stored, WString(key)};

  std::size_t s = FindSection(section);
  if (s == WString::npos) {
    if (!lines_.empty() && !TrimBlanks(lines_.back().text).empty()) lines_.push_back(Line{});
    WString header(section);
    header.insert(header.begin(), u'[');
    header.push_back(u']');
    lines_.push_back(Line{Kind::Section, std::move(header), WString(section)});
    lines_.push_back(std::move(keyLine));
    return;
  }
  const std::size_t end = SectionEnd(s);
  std::size_t insertAt = s + 1;
  for (std::size_t i = s + 1; i < end; ++i) {
    if (lines_[i].kind == Kind::Key && SameName(lines_[i].name, key)) {
      lines_[i] = std::move(keyLine);
      return;
    }
    if (!TrimBlanks(lines_[i].text).empty()) insertAt = i + 1;
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(keyLine));
}

WString IniDocument::Serialize() const {
  WString out;
  for (const Line& line : lines_) {
    out += line.text;
    out += u"\r\n";
  }
  return out;
}

bool IsValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  auto cont = [&](std::size_t k) { return k < n && (at(k) & 0xC0) == 0x80; };
  while (i < n) {
    const unsigned char b = at(i);
    if (b < 0x80) {
      ++i;
    } else if (b >= 0xC2 && b <= 0xDF) {
      if (!cont(i + 1)) return false;
      i += 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      if (!cont(i + 1) || !cont(i + 2)) return false;
      const unsigned char b1 = at(i + 1);
      if (b == 0xE0 && b1 < 0xA0) return false;  // overlong
      if (b == 0xED && b1 >= 0xA0) return false;  // surrogate
      i += 3;
    } else if (b >= 0xF0 && b <= 0xF4) {
      if (!cont(i + 1) || !cont(i + 2) || !cont(i + 3)) return false;
      const unsigned char b1 = at(i + 1);
      if (b == 0xF0 && b1 < 0x90) return false;  // overlong
      if (b == 0xF4 && b1 >= 0x90) return false;  // above U+10FFFF
      i += 4;
    } else {
      return false;
    }
  }
  return true;
}

WString DecodeIniBytes(std::string_view bytes,
                       const std::function<WString(std::string_view)>& decodeAnsi) {
  auto starts = [&](std::string_view bom) { return bytes.substr(0, bom.size()) == bom; };
  auto utf16 = [&](bool bigEndian) {
    WString out;
    out.reserve(bytes.size() / 2);
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
      const auto lo = static_cast<unsigned char>(bytes[bigEndian ? i + 1 : i]);
      const auto hi = static_cast<unsigned char>(bytes[bigEndian ? i : i + 1]);
      out += static_cast<char16_t>(lo | (hi << 8));
    }
    return out;
  };
  if (starts("\xEF\xBB\xBF")) return FromUtf8(bytes.substr(3));
  if (starts("\xFF\xFE")) return utf16(false);
  if (starts("\xFE\xFF")) return utf16(true);
  if (IsValidUtf8(bytes) || !decodeAnsi) return FromUtf8(bytes);
  return decodeAnsi(bytes);
}

std::string EncodeIniText(WStringView text) {
  std::string out = "\xFF\xFE";
  out.reserve(2 + text.size() * 2);
  for (char16_t c : text) {
    out += static_cast<char>(c & 0xFF);
    out += static_cast<char>(c >> 8);
  }
  return out;
}

}  // namespace sm
