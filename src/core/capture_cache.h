#pragma once
// The thumbnails and sheet numbers of earlier captures, kept between runs in
// "Sheetmosaic.cache" beside the executable so that an unchanged drawing need not be
// captured again. Entries are keyed by the drawing's full path (DWGPREFIX + DWGNAME).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bitmap.h"
#include "core/text.h"
#include "core/unchanged_rule.h"

namespace sm {

struct CacheEntry {
  WString path;      // DWGPREFIX + DWGNAME
  WString caption;   // the drawing window's caption, which the start-up grid matches
  WString comment;   // the title-block value as read, before the sort pads it
  std::vector<WString> fields;  // the extra title-block fields, one per tag of recorded.key
  RecordedCapture recorded;
  std::uint64_t sequence = 0;  // larger is more recent
  Bitmap thumbnail;
  // The thumbnail as the file holds it (zlib), kept so that a write compresses only the
  // thumbnails that changed since the last read or write. The cache alone sets it: Put
  // keeps it only for the very thumbnail it was made from, the reader keeps the bytes it
  // read, the writer fills it where it is missing.
  mutable std::shared_ptr<const std::string> packedThumbnail;
};

// The file keeps at most this many entries, the most recently captured ones, and stays
// within this size; older entries are dropped when it is written.
constexpr std::size_t kCacheMaxEntries = 500;
constexpr std::size_t kCacheMaxBytes = 32u << 20;
// A thumbnail larger than this is not kept (a settings file can ask for any size).
constexpr std::int64_t kCacheMaxThumbnailPixels = 4096 * 4096;
// All thumbnails of a file together hold at most this many pixels (256 MiB at four bytes
// each): a file of a few MiB could otherwise declare thumbnails that inflate to gigabytes.
// The reader refuses a file that declares more before inflating any; the writer keeps the
// most recent entries within it.
constexpr std::int64_t kCacheMaxTotalPixels = std::int64_t{64} << 20;

class CaptureCache {
 public:
  const CacheEntry* Find(WStringView path) const;
  // The entries whose caption is `caption` (the start-up grid takes one only when it is alone).
  std::vector<const CacheEntry*> WithCaption(WStringView caption) const;
  // Adds the entry or replaces the one with its path; it becomes the most recent.
  void Put(CacheEntry entry);
  const std::vector<CacheEntry>& Entries() const { return entries_; }
  bool Empty() const { return entries_.empty(); }

 private:
  std::vector<CacheEntry> entries_;
  std::uint64_t nextSequence_ = 1;
};

// The executable's path with its extension replaced by ".cache".
WString CachePathFor(WStringView executablePath);

// The file's bytes: its name and format version, the most recent entries within the
// bounds above (thumbnails compressed with zlib), and a CRC-32 of all that precedes it.
std::string WriteCacheFile(const CaptureCache& cache);

// The cache in `bytes`, or nullopt for anything that is not a complete file of this
// format version: damaged, truncated, foreign, newer, or beyond the bounds.
std::optional<CaptureCache> ReadCacheFile(std::string_view bytes);

}  // namespace sm
