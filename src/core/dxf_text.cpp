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

// One bit per byte of a 64-byte block that is CR, LF or NUL.
std::uint64_t BreakMask(const char* p) {
#ifdef SM_DXF_SSE2
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i nul = _mm_setzero_si128();
  std::uint64_t mask = 0;
  for (int i = 0; i < 4; ++i) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)),
                                     _mm_cmpeq_epi8(v, nul));
    mask |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(hit)))
            << (16 * i);
  }
  return mask;
#else
  std::uint64_t mask = 0;
  for (std::size_t i = 0; i < kBlock; ++i) {
    const char c = p[i];
    if (c == '\r' || c == '\n' || c == '\0') mask |= std::uint64_t{1} << i;
  }
  return mask;
#endif
}

int LowestBit(std::uint64_t mask) {
#if defined(__GNUC__) || defined(__clang__)
  return __builtin_ctzll(mask);
#else
  int n = 0;
  while (!(mask & 1)) {
    mask >>= 1;
    ++n;
  }
  return n;
#endif
}

}  // namespace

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

bool ByteLines::Next(std::string_view& line) {
  if (next_ >= end_) return false;
  for (;;) {
    while (mask_ == 0) {
      if (blockEnd_ >= end_) {
        // No break up to the end: the rest is the last line.
        line = std::string_view(data_ + next_, end_ - next_);
        next_ = end_;
        return true;
      }
      blockStart_ = blockEnd_;
      if (end_ - blockStart_ >= kBlock) {
        mask_ = BreakMask(data_ + blockStart_);
      } else {
        // The short tail goes through a padded copy so that no byte past the
        // buffer is read; the padding is not a break.
        char tail[kBlock];
        std::memset(tail, 'x', kBlock);
        std::memcpy(tail, data_ + blockStart_, end_ - blockStart_);
        mask_ = BreakMask(tail);
      }
      blockEnd_ = blockStart_ + kBlock;
    }
    const std::size_t at = blockStart_ + LowestBit(mask_);
    mask_ &= mask_ - 1;
    if (at < next_) continue;  // the LF of a CR LF, consumed with its CR
    const char c = data_[at];
    if (c == '\0') {
      end_ = at;
      mask_ = 0;
      if (at == next_) return false;
      line = std::string_view(data_ + next_, at - next_);
      next_ = at;
      return true;
    }
    line = std::string_view(data_ + next_, at - next_);
    next_ = at + 1;
    if (c == '\r' && next_ < end_ && data_[next_] == '\n') ++next_;
    return true;
  }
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
