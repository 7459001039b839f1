#include "core/timing.h"

#include <charconv>
#include <string>

namespace cadsim {
namespace {

std::optional<int> Milliseconds(sm::WStringView text) {
  std::string ascii;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    ascii += static_cast<char>(c);
  }
  int v = 0;
  auto [ptr, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
  if (ascii.empty() || ec != std::errc() || ptr != ascii.data() + ascii.size()) return std::nullopt;
  return v;
}

// splitmix64: a well-mixed value from a counter, so each (seed, drawing, kind) has its own draw.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

}  // namespace

std::optional<MsRange> ParseMsRange(sm::WStringView text) {
  const auto dash = text.find(u'-');
  const auto low = Milliseconds(text.substr(0, dash));
  const auto high = dash == sm::WStringView::npos ? low : Milliseconds(text.substr(dash + 1));
  if (!low || !high || *low > *high) return std::nullopt;
  return MsRange{*low, *high};
}

int TimingSchedule::Draw(const MsRange& range, std::size_t drawing, std::uint64_t kind) const {
  if (range.max <= range.min) return range.min;
  const std::uint64_t r = Mix(Mix(options_.seed) ^ Mix(drawing * 4 + kind));
  return range.min + static_cast<int>(r % static_cast<std::uint64_t>(range.max - range.min + 1));
}

int TimingSchedule::ExportMs(std::size_t drawing, std::size_t bytes) const {
  const int base = Draw(options_.exportTime, drawing, 3);
  if (bytes <= kExportBytesPerRange) return base;
  return static_cast<int>(static_cast<double>(base) * static_cast<double>(bytes) / kExportBytesPerRange);
}

}  // namespace cadsim
