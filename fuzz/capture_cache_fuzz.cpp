// libFuzzer target for the reader of "Sheetmosaic.cache".
//
// Input: the file's bytes as they might lie on disk. Beyond crashes and undefined
// behaviour it checks that whatever the reader takes stays within the bounds (entries and
// the pixels of all thumbnails together) and writes back to a file that reads the same
// again. The seeds hold a valid file and one whose thumbnails declare far more pixels
// than its bytes could hold.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/capture_cache.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// A file can hold any double as the zoom factor, NaN among them: compared by its bits, a
// key equals its own copy whatever it holds.
bool SameKey(const sm::CaptureKey& a, const sm::CaptureKey& b) {
  sm::CaptureKey x = a, y = b;
  const bool sameZoom = std::bit_cast<std::uint64_t>(a.zoomFactor) == std::bit_cast<std::uint64_t>(b.zoomFactor);
  x.zoomFactor = y.zoomFactor = 0;
  return sameZoom && x == y;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto cache = sm::ReadCacheFile(bytes);
  if (!cache) return 0;
  Check(cache->Entries().size() <= sm::kCacheMaxEntries);
  std::int64_t pixels = 0;
  for (const auto& e : cache->Entries()) pixels += std::int64_t{e.thumbnail.Width()} * e.thumbnail.Height();
  Check(pixels <= sm::kCacheMaxTotalPixels);
  const auto again = sm::ReadCacheFile(sm::WriteCacheFile(*cache));
  Check(again.has_value() && again->Entries().size() == cache->Entries().size());
  for (const auto& e : cache->Entries()) {
    const sm::CacheEntry* back = again->Find(e.path);
    Check(back != nullptr && back->thumbnail == e.thumbnail && back->comment == e.comment &&
          back->fields == e.fields && back->recorded.stamp == e.recorded.stamp &&
          SameKey(back->recorded.key, e.recorded.key) && back->caption == e.caption);
  }
  return 0;
}
