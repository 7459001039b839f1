// libFuzzer target for the reader of "Sheetmosaic.cache".
//
// Input: the file's bytes as they might lie on disk. Beyond crashes and undefined
// behaviour it checks that whatever the reader takes stays within the bounds and writes
// back to a file that reads the same again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/capture_cache.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto cache = sm::ReadCacheFile(bytes);
  if (!cache) return 0;
  Check(cache->Entries().size() <= sm::kCacheMaxEntries);
  const auto again = sm::ReadCacheFile(sm::WriteCacheFile(*cache));
  Check(again.has_value() && again->Entries().size() == cache->Entries().size());
  for (const auto& e : cache->Entries()) {
    const sm::CacheEntry* back = again->Find(e.path);
    Check(back != nullptr && back->thumbnail == e.thumbnail && back->comment == e.comment &&
          back->fields == e.fields && back->recorded.stamp == e.recorded.stamp &&
          back->recorded.key == e.recorded.key && back->caption == e.caption);
  }
  return 0;
}
