#include "core/capture_geometry.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace sm {

std::optional<double> ParseDecimal(WStringView text) {
  std::size_t b = 0, e = text.size();
  while (b < e && text[b] == u' ') ++b;
  while (e > b && text[e - 1] == u' ') --e;
  if (b == e) return std::nullopt;
  // Only sign, digits, one '.', and an exponent: anything else is not a number.
  std::string ascii;
  std::size_t i = b;
  if (text[i] == u'+' || text[i] == u'-') ascii += static_cast<char>(text[i++]);
  std::size_t digits = 0;
  while (i < e && text[i] >= u'0' && text[i] <= u'9') { ascii += static_cast<char>(text[i++]); ++digits; }
  if (i < e && text[i] == u'.') {
    ascii += '.';
    ++i;
    while (i < e && text[i] >= u'0' && text[i] <= u'9') { ascii += static_cast<char>(text[i++]); ++digits; }
  }
  if (digits == 0) return std::nullopt;
  if (i < e && (text[i] == u'e' || text[i] == u'E')) {
    ascii += 'e';
    ++i;
    if (i < e && (text[i] == u'+' || text[i] == u'-')) ascii += static_cast<char>(text[i++]);
    std::size_t expDigits = 0;
    while (i < e && text[i] >= u'0' && text[i] <= u'9') { ascii += static_cast<char>(text[i++]); ++expDigits; }
    if (expDigits == 0) return std::nullopt;
  }
  if (i != e) return std::nullopt;
  // strtod follows the C locale, which this program never changes: "." always.
  return std::strtod(ascii.c_str(), nullptr);
}

namespace {

// Truncates toward zero; values that do not fit a 32-bit integer count as unusable (0).
std::int32_t TruncToInt32(double v) {
  if (!std::isfinite(v)) return 0;
  const double t = std::trunc(v);
  if (t < std::numeric_limits<std::int32_t>::min() || t > std::numeric_limits<std::int32_t>::max()) return 0;
  return static_cast<std::int32_t>(t);
}

std::int32_t ClampToInt32(std::int64_t v) {
  if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(v);
}

}  // namespace

std::optional<CaptureGeometry> ComputeCaptureGeometry(const ViewRect& view, WStringView screenSize,
                                                      std::int32_t bmpWidth, std::int32_t bmpHeight) {
  WStringView widthText, heightText;
  const auto comma = screenSize.find(u',');
  if (comma == WStringView::npos) {
    heightText = screenSize;
  } else {
    widthText = screenSize.substr(0, comma);
    heightText = screenSize.substr(comma + 1);
  }
  CaptureGeometry g;
  g.W = TruncToInt32(ParseDecimal(widthText).value_or(0.0));
  g.H = TruncToInt32(ParseDecimal(heightText).value_or(0.0));
  if (g.W == 0 || g.H == 0) return std::nullopt;

  const std::int64_t viewWidth = static_cast<std::int64_t>(view.right) - view.left;
  const std::int64_t viewHeight = static_cast<std::int64_t>(view.bottom) - view.top;
  if (viewWidth == 0 || viewHeight == 0 || bmpWidth <= 0 || bmpHeight <= 0) return std::nullopt;

  g.X0 = TruncToInt32(static_cast<double>(static_cast<std::int64_t>(view.left) * g.W) / static_cast<double>(viewWidth));
  g.Y0 = TruncToInt32(static_cast<double>(static_cast<std::int64_t>(view.top) * g.H) / static_cast<double>(viewHeight));

  const double viewAspect = static_cast<double>(g.H) / g.W;
  const double bmpAspect = static_cast<double>(bmpHeight) / bmpWidth;
  g.F = viewAspect > bmpAspect ? static_cast<double>(bmpWidth) / g.W : static_cast<double>(bmpHeight) / g.H;

  // C++ division truncates toward zero: (-41) / 2 == -20.
  g.GX = ClampToInt32(static_cast<std::int64_t>(g.X0) + (static_cast<std::int64_t>(g.W) - bmpWidth) / 2);
  g.GY = ClampToInt32(static_cast<std::int64_t>(g.Y0) + (static_cast<std::int64_t>(g.H) - bmpHeight) / 2);
  return g;
}

WString FormatZoomFactor(double factor) {
  // Round the shortest faithful decimal form (15 significant digits), not the binary value,
  // so that 0.0625 gives 0.063 rather than printf's 0.062.
  // The digit surgery below needs a number; "%.3f" writes these as words.
  if (std::isnan(factor)) return u"nan";
  if (std::isinf(factor)) return factor < 0 ? u"-inf" : u"inf";
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.15e", std::fabs(factor));
  // digits: d.dddddddddddddde[+-]XX
  std::string mantissa;
  mantissa += digits[0];
  mantissa.append(digits + 2, digits + 17);
  const int exponent = std::atoi(digits + 18);
  // Value = 0.mantissa * 10^(exponent+1); scale to thousandths as a decimal string.
  const int pointPos = exponent + 1;  // digits before the decimal point
  std::string intPart, frac;
  if (pointPos <= 0) {
    intPart = "0";
    frac = std::string(static_cast<std::size_t>(-pointPos), '0') + mantissa;
  } else if (static_cast<std::size_t>(pointPos) >= mantissa.size()) {
    intPart = mantissa + std::string(static_cast<std::size_t>(pointPos) - mantissa.size(), '0');
  } else {
    intPart = mantissa.substr(0, static_cast<std::size_t>(pointPos));
    frac = mantissa.substr(static_cast<std::size_t>(pointPos));
  }
  frac.resize(std::max<std::size_t>(frac.size(), 4), '0');
  std::string kept = intPart + frac.substr(0, 3);
  if (frac[3] >= '5') {
    int k = static_cast<int>(kept.size()) - 1;
    while (k >= 0) {
      if (kept[static_cast<std::size_t>(k)] == '9') {
        kept[static_cast<std::size_t>(k)] = '0';
        --k;
      } else {
        ++kept[static_cast<std::size_t>(k)];
        break;
      }
    }
    if (k < 0) kept.insert(kept.begin(), '1');
  }
  std::string out = kept.substr(0, kept.size() - 3);
  std::size_t firstNonZero = out.find_first_not_of('0');
  out = firstNonZero == std::string::npos ? "0" : out.substr(firstNonZero);
  out += '.';
  out += kept.substr(kept.size() - 3);
  const bool negative = std::signbit(factor) && out != "0.000";
  if (negative) out.insert(out.begin(), '-');
  return FromUtf8(out);
}

WString WindowZoomCommand(WStringView limMin, WStringView limMax) {
  if (limMin.empty() || limMax.empty()) return u"\003ZOOM ALL\r";
  return u"\003ZOOM " + WString(limMax) + u"\r" + WString(limMin) + u"\r";
}

WString FactorZoomCommand(double factor) { return u"\003ZOOM " + FormatZoomFactor(factor) + u"X\r"; }

}  // namespace sm
