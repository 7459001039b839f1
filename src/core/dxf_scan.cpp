#include "core/dxf_scan.h"

#include <cstdint>
#include <type_traits>
#include <vector>

namespace sm {

namespace {

template <class Unit>
using Line = std::basic_string_view<Unit>;

template <class Unit>
auto Unsigned(Unit c) {
  return static_cast<std::make_unsigned_t<Unit>>(c);
}

// Whole-line comparison with an ASCII word; in every encoding read here the
// ASCII characters are the same single code unit.
template <class Unit, std::size_t N>
bool Equals(Line<Unit> line, const char (&word)[N]) {
  if (line.size() != N - 1) return false;
  for (std::size_t i = 0; i + 1 < N; ++i) {
    if (line[i] != static_cast<Unit>(word[i])) return false;
  }
  return true;
}

// "ENTITIES" in any mix of letter case (ASCII letters only). Every letter of the
// word is one whose two cases differ only in bit 0x20, and no other code unit
// maps to it under | 0x20.
template <class Unit>
bool IsEntities(Line<Unit> line) {
  static constexpr char kWord[] = "entities";
  if (line.size() != 8) return false;
  for (std::size_t i = 0; i < 8; ++i) {
    if ((Unsigned(line[i]) | 0x20u) != static_cast<unsigned>(kWord[i])) return false;
  }
  return true;
}

// The group 66 value "1", ignoring control characters and blanks around it.
template <class Unit>
bool TrimmedIsOne(Line<Unit> line) {
  std::size_t begin = 0, end = line.size();
  while (begin < end && Unsigned(line[begin]) <= 0x20u) ++begin;
  while (end > begin && Unsigned(line[end - 1]) <= 0x20u) --end;
  return end - begin == 1 && line[begin] == static_cast<Unit>('1');
}

#if defined(__GNUC__) || defined(__clang__)
#define SM_HOT_INLINE [[gnu::always_inline]] inline
#else
#define SM_HOT_INLINE inline
#endif

// A decimal 32-bit integer with optional leading spaces and sign, and nothing after it.
// Every pair of the file passes here, so the usual shape (spaces, then up to nine
// digits, which cannot overflow) goes first.
template <class Unit>
SM_HOT_INLINE bool ParseGroupCode(Line<Unit> line, std::int32_t& code) {
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (i < n && line[i] == static_cast<Unit>(' ')) ++i;
  if (i < n && n - i <= 9) {
    std::uint32_t value = static_cast<std::uint32_t>(Unsigned(line[i])) - '0';
    if (value <= 9) {
      for (++i; i < n; ++i) {
        const auto digit = static_cast<std::uint32_t>(Unsigned(line[i])) - '0';
        if (digit > 9) return false;
        value = value * 10 + digit;
      }
      code = static_cast<std::int32_t>(value);
      return true;
    }
  }
  bool negative = false;
  if (i < n && (line[i] == static_cast<Unit>('+') || line[i] == static_cast<Unit>('-'))) {
    negative = line[i] == static_cast<Unit>('-');
    ++i;
  }
  if (i == n) return false;
  std::int64_t value = 0;
  for (; i < n; ++i) {
    const auto digit = static_cast<std::uint32_t>(Unsigned(line[i])) - '0';
    if (digit > 9) return false;
    value = value * 10 + digit;
    if (value > std::int64_t{2147483648}) return false;
  }
  if (!negative && value > std::int64_t{2147483647}) return false;
  code = static_cast<std::int32_t>(negative ? -value : value);
  return true;
}

// Turns byte lines into text only when a name is compared or a value returned, with the
// format's escapes decoded.
class ByteText {
 public:
  ByteText(bool utf8, const AnsiDecoder& ansi, const CodePageDecoder& pages)
      : utf8_(utf8), ansi_(ansi), pages_(pages) {}
  WString Decode(std::string_view line) const {
    if (utf8_) return DecodeDxfEscapes(FromUtf8(line), pages_);
    return DecodeDxfEscapes(ansi_ ? ansi_(line) : DecodeCp1252(line), pages_);
  }

 private:
  bool utf8_;
  const AnsiDecoder& ansi_;
  const CodePageDecoder& pages_;
};

class Utf16Text {
 public:
  explicit Utf16Text(const CodePageDecoder& pages) : pages_(pages) {}
  WString Decode(std::u16string_view line) const { return DecodeDxfEscapes(WString(line), pages_); }

 private:
  const CodePageDecoder& pages_;
};

// Attribute tags are upper case in the CAD program, which upper-cases the ASCII letters
// of a tag as it is defined; a tag asked for in another case names the same attribute.
bool SameTag(WStringView a, WStringView b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'a' && x <= u'z') x = static_cast<char16_t>(x - 0x20);
    if (y >= u'a' && y <= u'z') y = static_cast<char16_t>(y - 0x20);
    if (x != y) return false;
  }
  return true;
}

std::string Shorten(std::string text) {
  constexpr std::size_t kMax = 80;
  if (text.size() > kMax) {
    std::size_t cut = kMax;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
    text += "...";
  }
  return text;
}

// The wanted tags: the sheet number's and the extra ones. Each value is held as the
// file's text until the insert that gives the sheet number has ended.
template <class Unit>
class HeldFields {
 public:
  explicit HeldFields(const std::vector<WString>& extraTags)
      : extraTags_(extraTags), extras_(extraTags.size()), seen_(extraTags.size(), false) {}

  bool WantsExtras() const { return !extraTags_.empty(); }
  bool HasSheetNumber() const { return hasSheet_; }

  // A new reference: what an earlier one held does not belong to it.
  void StartInsert() {
    for (std::size_t i = 0; i < extras_.size(); ++i) {
      extras_[i].clear();
      seen_[i] = false;
    }
  }

  // One attribute of a reference of the wanted block; the first of each tag counts.
  void Attribute(WStringView tag, WStringView attName, Line<Unit> value) {
    if (!hasSheet_ && SameTag(tag, attName)) {
      sheet_.assign(value);
      hasSheet_ = true;
    }
    for (std::size_t i = 0; i < extraTags_.size(); ++i) {
      if (!seen_[i] && SameTag(tag, extraTags_[i])) {
        extras_[i].assign(value);
        seen_[i] = true;
      }
    }
  }

  template <class Text>
  TitleBlockFields Result(const Text& text) const {
    TitleBlockFields fields;
    if (!hasSheet_) {
      fields.extras.resize(extraTags_.size());
      return fields;
    }
    fields.sheetNumber = text.Decode(Line<Unit>(sheet_));
    for (const auto& extra : extras_) fields.extras.push_back(text.Decode(Line<Unit>(extra)));
    return fields;
  }

 private:
  const std::vector<WString>& extraTags_;
  std::basic_string<Unit> sheet_;
  std::vector<std::basic_string<Unit>> extras_;
  std::vector<bool> seen_;
  bool hasSheet_ = false;
};

template <class Unit, class Lines, class Text>
TitleBlockFields ScanPairs(Lines& lines, const Text& text, WStringView blkName, WStringView attName,
                           const std::vector<WString>& extraTags) {
  Line<Unit> line;
  HeldFields<Unit> held(extraTags);

  // The scan starts with the pair after the first line reading ENTITIES; with
  // none, at pair 1. The search walks the same lines the scan then continues on,
  // so a regular file is read once, front to back.
  std::size_t number = 0;
  bool found = false;
  while (lines.Next(line)) {
    if (IsEntities(line)) {
      found = true;
      break;
    }
    ++number;
  }
  std::size_t codeLine;  // number of the next line, always a group-code line
  if (found) {
    codeLine = (number / 2 + 1) * 2;
    if (number % 2 == 0 && !lines.Next(line)) return held.Result(text);
  } else {
    lines.Restart();
    if (!lines.Next(line) || !lines.Next(line)) return held.Result(text);
    codeLine = 2;
  }

  bool insideInsert = false;   // INSERT flag
  bool follows = false;        // follow flag: the reference announced attributes
  bool insideAttrib = false;   // ATTRIB flag
  // Held as copies: a line's text may not outlive the reading of the next one. The
  // tag is compared as soon as it is held, so it can stay a view.
  std::basic_string<Unit> heldBlock, heldValue;
  Line<Unit> heldTag;
  enum class Known { Unknown, Yes, No } blockMatches = Known::Unknown;

  Line<Unit> codeText, value;
  for (;; codeLine += 2) {
    // Once the sheet number is held, the scan only goes on for the extra fields of the
    // same reference: its end, the end of the section or of the file, and a line the
    // scan cannot read all give what was found, so the sheet number never depends on them.
    if (!lines.Next(codeText)) return held.Result(text);
    // The code is converted before the value line is read, since reading on may
    // end the code line's view; but a pair counts only when its value line exists,
    // so an odd last line never raises.
    std::int32_t code = 0;
    const bool isNumber = ParseGroupCode(codeText, code);
    std::string badCode;
    if (!isNumber && !held.HasSheetNumber()) badCode = Shorten(ToUtf8(text.Decode(codeText)));
    if (!lines.Next(value)) return held.Result(text);
    if (!isNumber) {
      if (held.HasSheetNumber()) return held.Result(text);
      throw DxfFormatError(codeLine, badCode);
    }
    switch (code) {
      case 0:
        // The four words differ, so at most one of these applies to a pair.
        if (insideInsert && follows && Equals(value, "SEQEND")) {
          if (held.HasSheetNumber()) return held.Result(text);
          insideInsert = follows = insideAttrib = false;
        } else if (insideInsert && follows && Equals(value, "ATTRIB")) {
          insideAttrib = true;
        } else if (Equals(value, "INSERT")) {
          if (held.HasSheetNumber()) return held.Result(text);
          insideInsert = true;
          follows = insideAttrib = false;
          heldBlock.clear();
          blockMatches = Known::Unknown;
          held.StartInsert();
        } else if (Equals(value, "ENDSEC")) {
          return held.Result(text);
        }
        break;
      case 1:
        if (insideInsert && insideAttrib) heldValue.assign(value);
        break;
      case 2:
        // Both tests can apply to one pair: a reference whose name came before its
        // group 66 takes the first tag as its block name.
        if (insideInsert && follows && heldBlock.empty()) {
          heldBlock.assign(value);
          blockMatches = Known::Unknown;
        }
        if (insideInsert && insideAttrib) {
          heldTag = value;
          if (blockMatches == Known::Unknown) {
            blockMatches = text.Decode(Line<Unit>(heldBlock)) == blkName ? Known::Yes : Known::No;
          }
          if (blockMatches == Known::Yes) {
            held.Attribute(text.Decode(heldTag), attName, Line<Unit>(heldValue));
            if (held.HasSheetNumber() && !held.WantsExtras()) return held.Result(text);
          }
        }
        break;
      case 66:
        if (TrimmedIsOne(value)) follows = true;
        break;
      default:
        break;
    }
  }
}

}  // namespace

DxfFormatError::DxfFormatError(std::size_t lineNumber, const std::string& lineText)
    : std::runtime_error("DXF line " + std::to_string(lineNumber) +
                         ": group code is not an integer: \"" + lineText + "\""),
      line(lineNumber) {}

TitleBlockFields ScanTitleBlock(std::string_view fileBytes, WStringView blkName, WStringView attName,
                                const std::vector<WString>& extraTags, const AnsiDecoder& decodeAnsi,
                                const CodePageDecoder& decodeCodePage) {
  const DxfBom bom = DetectDxfBom(fileBytes);
  const std::string_view body = fileBytes.substr(bom.length);
  if (bom.encoding == DxfEncoding::Utf16Le || bom.encoding == DxfEncoding::Utf16Be) {
    const std::u16string units = DecodeUtf16(body, bom.encoding == DxfEncoding::Utf16Be);
    Utf16Lines lines(units);
    return ScanPairs<char16_t>(lines, Utf16Text(decodeCodePage), blkName, attName, extraTags);
  }
  ByteLines lines(body);
  return ScanPairs<char>(lines, ByteText(bom.encoding == DxfEncoding::Utf8, decodeAnsi, decodeCodePage),
                         blkName, attName, extraTags);
}

TitleBlockFields ScanTitleBlock(ByteSource& source, WStringView blkName, WStringView attName,
                                const std::vector<WString>& extraTags, const AnsiDecoder& decodeAnsi,
                                const CodePageDecoder& decodeCodePage) {
  char head[3];
  std::size_t got = 0;
  while (got < sizeof head) {
    const std::size_t n = source.Read(head + got, sizeof head - got);
    if (n == 0) break;
    got += n;
  }
  const DxfBom bom = DetectDxfBom(std::string_view(head, got));
  if (bom.encoding == DxfEncoding::Utf16Le || bom.encoding == DxfEncoding::Utf16Be) {
    // Rare enough to be read whole and decoded once.
    std::string bytes(head, got);
    char chunk[1 << 16];
    for (std::size_t n; (n = source.Read(chunk, sizeof chunk)) > 0;) bytes.append(chunk, n);
    return ScanTitleBlock(bytes, blkName, attName, extraTags, decodeAnsi, decodeCodePage);
  }
  source.Rewind();
  StreamLines lines(source, bom.length);
  return ScanPairs<char>(lines, ByteText(bom.encoding == DxfEncoding::Utf8, decodeAnsi, decodeCodePage),
                         blkName, attName, extraTags);
}

}  // namespace sm
