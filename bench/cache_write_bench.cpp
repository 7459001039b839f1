// Times writing "Sheetmosaic.cache" the way the program writes it after a pass: a cache
// of 500 drawings read from its file at start, then either one drawing captured again
// ("再キャプチャ") or every drawing renewed unchanged (a changed-only pass that captured
// nothing), then WriteCacheFile. Thumbnails are the default 240 x 168, drawn like a sheet:
// white paper, a frame, a title block and some lines.
//
//   cache_write_bench [RUNS]      (default 30; prints the median and the fastest, in ms)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/capture_cache.h"

namespace {

using sm::Bitmap;
using sm::CacheEntry;
using sm::CaptureCache;
using sm::WString;

constexpr int kWidth = 240;
constexpr int kHeight = 168;
constexpr std::uint32_t kEntries = 500;

Bitmap Sheet(std::uint32_t seed) {
  Bitmap b;
  b.SetSize(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) b.SetPixel(x, y, 0xFFFFFF);
  const auto line = [&](int x0, int y0, int x1, int y1) {
    const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0)) + 1;
    for (int k = 0; k < n; ++k) b.SetPixel(x0 + (x1 - x0) * k / n, y0 + (y1 - y0) * k / n, 0);
  };
  line(4, 4, kWidth - 5, 4);
  line(4, kHeight - 5, kWidth - 5, kHeight - 5);
  line(4, 4, 4, kHeight - 5);
  line(kWidth - 5, 4, kWidth - 5, kHeight - 5);
  std::uint32_t state = seed * 2654435761u + 1;
  const auto next = [&](int bound) {
    state = state * 1664525u + 1013904223u;
    return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(bound));
  };
  for (int i = 0; i < 60; ++i) line(8 + next(kWidth - 16), 8 + next(kHeight - 16), 8 + next(kWidth - 16), 8 + next(kHeight - 16));
  // The title block: rows of "text", grey anti-aliased dots.
  for (int y = kHeight - 30; y < kHeight - 8; y += 4)
    for (int x = kWidth - 90; x < kWidth - 10; ++x)
      if (next(3) == 0) b.SetPixel(x, y, static_cast<std::uint32_t>(next(256)) * 0x010101u);
  return b;
}

WString Path(std::uint32_t i) {
  WString s = u"C:\\図面\\プロジェクト\\A-";
  for (char c : std::to_string(100 + i)) s += static_cast<char16_t>(c);
  return s + u".dwg";
}

CacheEntry Entry(std::uint32_t i, std::uint32_t seed) {
  CacheEntry e;
  e.path = Path(i);
  e.caption = e.path.substr(e.path.find_last_of(u'\\') + 1);
  e.comment = e.caption.substr(0, e.caption.size() - 4);
  e.fields = {u"平面図", u"B"};
  e.recorded = sm::RecordedCapture{0, sm::FileStamp{100000 + i, 133000000000000000ull + i},
                                   sm::CaptureKey{kWidth, kHeight, 0.0625, true, u"TITLE", u"ZSHEET", {u"ZTITLE", u"ZREV"}}};
  e.thumbnail = Sheet(seed);
  return e;
}

// The cache as the program has it after its start: read from the file a pass wrote.
CaptureCache ReadAtStart() {
  CaptureCache written;
  for (std::uint32_t i = 0; i < kEntries; ++i) written.Put(Entry(i, i));
  auto read = sm::ReadCacheFile(sm::WriteCacheFile(written));
  if (!read || read->Entries().size() != kEntries) {
    std::fprintf(stderr, "cache_write_bench: the cache did not read back\n");
    std::exit(1);
  }
  return std::move(*read);
}

template <class Change>
void Time(const char* what, int runs, Change change) {
  CaptureCache cache = ReadAtStart();
  std::vector<double> ms;
  std::size_t bytes = 0;
  for (int r = 0; r < runs; ++r) {
    change(cache, r);
    const auto t0 = std::chrono::steady_clock::now();
    const std::string file = sm::WriteCacheFile(cache);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    bytes = file.size();
  }
  std::sort(ms.begin(), ms.end());
  std::printf("%-44s %10.2f %10.2f %12zu\n", what, ms[ms.size() / 2], ms.front(), bytes);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
  std::printf("%-44s %10s %10s %12s\n", "write after", "median ms", "fastest ms", "file bytes");
  Time("a re-capture of one drawing (500 entries)", runs, [](CaptureCache& cache, int r) {
    cache.Put(Entry(static_cast<std::uint32_t>(r) % kEntries, kEntries + static_cast<std::uint32_t>(r)));
  });
  Time("a pass that renewed all 500 unchanged", runs, [](CaptureCache& cache, int) {
    std::vector<CacheEntry> all(cache.Entries().begin(), cache.Entries().end());
    for (auto& e : all) cache.Put(std::move(e));
  });
  return 0;
}
