#include "core/dxf_text.h"

#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define SM_DXF_SSE2 1
#endif

namespace sm {

namespace {

// 0x80..0x9F of code page 1252; the five undefined bytes keep their own value.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr std::size_t kBlock = 64;

// One bit per byte of a 64-byte block that ends a line: LF, NUL, and CR unless an LF
// follows (nextIsLf tells whether the byte after the block is one).
std::uint64_t LineEndMask(const char* p, bool nextIsLf) {
  std::uint64_t cr = 0, lf = 0, nul = 0;
#ifdef SM_DXF_SSE2
  const __m128i crs = _mm_set1_epi8('\r');
  const __m128i lfs = _mm_set1_epi8('\n');
  const __m128i zero = _mm_setzero_si128();
  for (int i = 0; i < 4; ++i) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    const auto bits = [&](__m128i hit) {
      return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(hit)))
             << (16 * i);
    };
    cr |= bits(_mm_cmpeq_epi8(v, crs));
    lf |= bits(_mm_cmpeq_epi8(v, lfs));
    nul |= bits(_mm_cmpeq_epi8(v, zero));
  }
#else
  for (std::size_t i = 0; i < kBlock; ++i) {
    const std::uint64_t bit = std::uint64_t{1} << i;
    if (p[i] == '\r') cr |= bit;
    if (p[i] == '\n') lf |= bit;
    if (p[i] == '\0') nul |= bit;
  }
#endif
  const std::uint64_t lfAfter = (lf >> 1) | (static_cast<std::uint64_t>(nextIsLf) << 63);
  return lf | nul | (cr & ~lfAfter);
}

// The value of four hex digits at text[at], or -1.
long HexUnit(const WString& text, std::size_t at) {
  if (at + 4 > text.size()) return -1;
  long value = 0;
  for (std::size_t i = at; i < at + 4; ++i) {
    const char16_t c = text[i];
    int digit;
    if (c >= u'0' && c <= u'9') digit = c - u'0';
    else if (c >= u'a' && c <= u'f') digit = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F') digit = c - u'A' + 10;
    else return -1;
    value = value * 16 + digit;
  }
  return value;
}

// The code unit of a "\U+XXXX" at text[at], or -1.
long UnicodeEscape(const WString& text, std::size_t at) {
  if (at > text.size() || text.compare(at, 3, u"\\U+") != 0) return -1;
  return HexUnit(text, at + 3);
}

bool IsHighSurrogate(long unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(long unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

constexpr std::size_t kUnicodeEscapeLength = 7;  // \U+XXXX
constexpr std::size_t kMifEscapeLength = 8;      // \M+nXXXX

}  // namespace

unsigned MifCodePage(char16_t digit) {
  switch (digit) {
    case u'1': return 932;
    case u'2': return 950;
    case u'3': return 949;
    case u'4': return 1361;
    case u'5': return 936;
    default: return 0;
  }
}

WString DecodeDxfEscapes(WString text, const CodePageDecoder& decodeCodePage) {
  std::size_t at = text.find(u'\\');
  if (at == WString::npos) return text;  // nearly every line: no copy
  WString out(text, 0, at);
  while (at < text.size()) {
    const char16_t c = text[at];
    if (c != u'\\') {
      out += c;
      ++at;
      continue;
    }
    const long unit = UnicodeEscape(text, at);
    if (unit >= 0x20 && !IsHighSurrogate(unit) && !IsLowSurrogate(unit)) {
      out += static_cast<char16_t>(unit);
      at += kUnicodeEscapeLength;
      continue;
    }
    if (IsHighSurrogate(unit)) {
      const long low = UnicodeEscape(text, at + kUnicodeEscapeLength);
      if (IsLowSurrogate(low)) {
        out += static_cast<char16_t>(unit);
        out += static_cast<char16_t>(low);
        at += 2 * kUnicodeEscapeLength;
        continue;
      }
    }
    if (text.compare(at, 3, u"\\M+") == 0 && at + 3 < text.size() && decodeCodePage) {
      const unsigned page = MifCodePage(text[at + 3]);
      const long bytes = HexUnit(text, at + 4);
      if (page != 0 && bytes >= 0) {
        const char pair[2] = {static_cast<char>(bytes >> 8), static_cast<char>(bytes & 0xFF)};
        const WString decoded = decodeCodePage(page, std::string_view(pair, 2));
        // One character from both bytes: a lead and a trail byte of the page.
        if (decoded.size() == 1 && decoded[0] >= 0x80 && !IsHighSurrogate(decoded[0]) &&
            !IsLowSurrogate(decoded[0])) {
          out += decoded;
          at += kMifEscapeLength;
          continue;
        }
      }
    }
    out += c;
    ++at;
  }
  return out;
}

WString DecodeCp1252(std::string_view bytes) {
  WString out(bytes.size(), u'\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    out[i] = (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : static_cast<char16_t>(b);
  }
  return out;
}

DxfBom DetectDxfBom(std::string_view fileBytes) {
  if (fileBytes.substr(0, 3) == "\xEF\xBB\xBF") return {DxfEncoding::Utf8, 3};
  if (fileBytes.substr(0, 2) == "\xFF\xFE") return {DxfEncoding::Utf16Le, 2};
  if (fileBytes.substr(0, 2) == "\xFE\xFF") return {DxfEncoding::Utf16Be, 2};
  return {DxfEncoding::Ansi, 0};
}

std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
  std::u16string units(bytes.size() / 2, u'\0');
  const int hi = bigEndian ? 0 : 1;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const auto a = static_cast<unsigned char>(bytes[2 * i + hi]);
    const auto b = static_cast<unsigned char>(bytes[2 * i + 1 - hi]);
    units[i] = static_cast<char16_t>((a << 8) | b);
  }
  return units;
}

bool ByteLines::Refill() {
  if (blockEnd_ >= end_) return false;
  blockStart_ = blockEnd_;
  blockEnd_ = blockStart_ + kBlock;
  if (blockEnd_ <= size_) {
    mask_ = LineEndMask(data_ + blockStart_, blockEnd_ < size_ && data_[blockEnd_] == '\n');
  } else {
    // The short tail goes through a padded copy so that no byte past the buffer is
    // read; the padding ends no line.
    char tail[kBlock];
    std::memset(tail, 'x', kBlock);
    std::memcpy(tail, data_ + blockStart_, size_ - blockStart_);
    mask_ = LineEndMask(tail, false);
  }
  return true;
}

bool ByteLines::EndAtNul(std::size_t at, std::string_view& line) {
  end_ = at;
  mask_ = 0;
  if (at == next_) return false;
  line = std::string_view(data_ + next_, at - next_);
  next_ = at;
  return true;
}

bool Utf16Lines::Next(std::u16string_view& line) {
  const std::size_t size = text_.size();
  if (next_ >= size) return false;
  std::size_t at = next_;
  while (at < size) {
    const char16_t c = text_[at];
    if (c == u'\r' || c == u'\n' || c == u'\0') break;
    ++at;
  }
  if (at < size && text_[at] == u'\0') {
    text_ = text_.substr(0, at);
    if (at == next_) return false;
    line = text_.substr(next_, at - next_);
    next_ = at;
    return true;
  }
  line = text_.substr(next_, at - next_);
  next_ = at + 1;
  if (at < size && text_[at] == u'\r' && next_ < size && text_[next_] == u'\n') ++next_;
  return true;
}

}  // namespace sm
