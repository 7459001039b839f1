// libFuzzer target for the DXF line reading and the title-block attribute scan.
//
// Besides looking for crashes, it checks two things that must hold for any input:
// the byte line splitter agrees with the plain rule, and a file without a
// byte-order mark scans exactly like the same text re-encoded as UTF-16 (the
// byte path and the code-unit path give the same value or the same error line),
// and reading the bytes in small pieces through the stream gives what reading
// them from memory gives. The scan with extra tags gives the sheet number the plain
// scan gives (and fails only where it fails, on the same line), in every reading.
// Every scan decodes the "\U+XXXX" and "\M+nXXXX" escapes (with a stand-in for the
// system's code pages), and the escape decoder on its own gives back any text whose
// characters beyond ASCII were all written as "\U+XXXX", as an export writes them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dxf_scan.h"
#include "core/dxf_stream.h"
#include "core/dxf_text.h"

namespace {

std::vector<std::string_view> SplitPlain(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// Hands out the bytes in pieces of 1 to 13 bytes.
class Pieces : public sm::ByteSource {
 public:
  explicit Pieces(std::string_view bytes) : bytes_(bytes) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    std::size_t n = 1 + (reads_++ * 7) % 13;
    if (n > size) n = size;
    if (n > bytes_.size() - at_) n = bytes_.size() - at_;
    std::memcpy(buffer, bytes_.data() + at_, n);
    at_ += n;
    return n;
  }
  void Rewind() override { at_ = 0; }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
  std::size_t reads_ = 0;
};

struct Outcome {
  sm::WString value;
  std::optional<std::size_t> errorLine;
  bool operator==(const Outcome& o) const { return value == o.value && errorLine == o.errorLine; }
};

// Stands in for the system's double-byte code pages: deterministic, a character for some
// byte pairs, one or two ASCII characters or nothing for others.
sm::WString FakeCodePage(unsigned page, std::string_view bytes) {
  if (bytes.size() != 2) return {};
  const unsigned lead = static_cast<unsigned char>(bytes[0]), trail = static_cast<unsigned char>(bytes[1]);
  if (lead < 0x81) return sm::DecodeCp1252(bytes);
  if ((lead + trail + page) % 5 == 0) return {};
  return sm::WString(1, static_cast<char16_t>(0x4E00 + ((lead << 8 | trail) + page) % 0x5000));
}

const sm::CodePageDecoder kPages = FakeCodePage;

Outcome Scan(std::string_view bytes, sm::WStringView blk, sm::WStringView att) {
  try {
    return {sm::ScanTitleBlock(bytes, blk, att, {}, sm::DecodeCp1252, kPages).sheetNumber, std::nullopt};
  } catch (const sm::DxfFormatError& e) {
    return {{}, e.line};
  }
}

Outcome ScanStreamed(std::string_view bytes, sm::WStringView blk, sm::WStringView att) {
  Pieces source(bytes);
  try {
    return {sm::ScanTitleBlock(source, blk, att, {}, sm::DecodeCp1252, kPages).sheetNumber, std::nullopt};
  } catch (const sm::DxfFormatError& e) {
    return {{}, e.line};
  }
}

struct FieldsOutcome {
  sm::TitleBlockFields fields;
  std::optional<std::size_t> errorLine;
  bool operator==(const FieldsOutcome& o) const {
    return fields.sheetNumber == o.fields.sheetNumber && fields.extras == o.fields.extras &&
           errorLine == o.errorLine;
  }
};

// The sheet number's tag among the extras, a tag twice and one that is rarely there.
const std::vector<sm::WString> kExtraTags = {u"ZTITLE", u"ZSHEET", u"ZTITLE", u"REV"};

FieldsOutcome ScanFields(std::string_view bytes, sm::WStringView blk, sm::WStringView att) {
  try {
    return {sm::ScanTitleBlock(bytes, blk, att, kExtraTags, sm::DecodeCp1252, kPages), std::nullopt};
  } catch (const sm::DxfFormatError& e) {
    return {{}, e.line};
  }
}

FieldsOutcome ScanFieldsStreamed(std::string_view bytes, sm::WStringView blk, sm::WStringView att) {
  Pieces source(bytes);
  try {
    return {sm::ScanTitleBlock(source, blk, att, kExtraTags, sm::DecodeCp1252, kPages), std::nullopt};
  } catch (const sm::DxfFormatError& e) {
    return {{}, e.line};
  }
}

// The fields agree with the plain scan: the same sheet number, or the same error line
// (a bad line after the sheet number ends the plain scan's reading before it); one value
// per tag, ZSHEET's equal to the sheet number when that is the sheet number's tag.
void CheckAgainstPlainScan(const FieldsOutcome& f, const Outcome& plain, sm::WStringView att) {
  if (f.errorLine != plain.errorLine) std::abort();
  if (f.errorLine) return;
  if (f.fields.sheetNumber != plain.value) std::abort();
  if (f.fields.extras.size() != kExtraTags.size()) std::abort();
  if (f.fields.extras[0] != f.fields.extras[2]) std::abort();
  if (att == u"ZSHEET" && f.fields.extras[1] != plain.value) std::abort();
}

std::string AsUtf16Le(const sm::WString& text) {
  std::string out = "\xFF\xFE";
  for (char16_t u : text) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8);
  }
  return out;
}

// The text an export writes for `text` in a code page that holds only ASCII: every other
// code unit as "\U+XXXX".
sm::WString EscapeBeyondAscii(const sm::WString& text) {
  static const char16_t kHex[] = u"0123456789ABCDEF";
  sm::WString out;
  for (char16_t c : text) {
    if (c < 0x80) {
      out += c;
      continue;
    }
    out += u"\\U+";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
  }
  return out;
}

// Whether the text is what an export escapes: no backslash, no control character, no
// surrogate without its partner.
bool Escapable(const sm::WString& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\\' || c < 0x20) return false;
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return false;
    }
  }
  return true;
}

void CheckEscapes(std::string_view bytes) {
  const sm::WString text = sm::DecodeCp1252(bytes);
  // Decoding only ever shortens: an escape of seven or eight units gives one or two.
  if (sm::DecodeDxfEscapes(text, kPages).size() > text.size()) std::abort();
  // The same bytes read as UTF-16 code units, so that every unit, surrogates included, occurs.
  sm::WString units;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                   static_cast<unsigned char>(bytes[i + 1]) << 8);
  }
  for (const sm::WString& t : {std::cref(text), std::cref(units)}) {
    if (Escapable(t) && sm::DecodeDxfEscapes(EscapeBeyondAscii(t), kPages) != t) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  sm::ByteLines lines(bytes);
  std::vector<std::string_view> split;
  for (std::string_view line; lines.Next(line);) split.push_back(line);
  if (split != SplitPlain(bytes)) std::abort();

  CheckEscapes(bytes);

  static const sm::WStringView kNames[][2] = {
      {u"TITLE", u"ZSHEET"}, {u"11x17", u"SHEET"}, {u"", u""}, {u"ZSHEET", u"ZSHEET"}};
  const bool marked = sm::DetectDxfBom(bytes).encoding != sm::DxfEncoding::Ansi;
  for (const auto& names : kNames) {
    const Outcome asBytes = Scan(bytes, names[0], names[1]);
    if (!(ScanStreamed(bytes, names[0], names[1]) == asBytes)) std::abort();
    if (!marked) {
      const Outcome asUnits = Scan(AsUtf16Le(sm::DecodeCp1252(bytes)), names[0], names[1]);
      if (!(asBytes == asUnits)) std::abort();
    }
    const FieldsOutcome fields = ScanFields(bytes, names[0], names[1]);
    CheckAgainstPlainScan(fields, asBytes, names[1]);
    if (!(ScanFieldsStreamed(bytes, names[0], names[1]) == fields)) std::abort();
    if (!marked && !(ScanFields(AsUtf16Le(sm::DecodeCp1252(bytes)), names[0], names[1]) == fields)) std::abort();
  }
  return 0;
}
