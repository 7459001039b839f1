#include "core/capture_cache.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/text.h"

namespace sm {

namespace {

// The file's name and format version. A reader takes only its own version: an older
// program leaves a newer file alone, a file of an older version (one without the extra
// title-block fields) is ignored like a damaged one, and the next pass replaces either.
constexpr char kMagic[8] = {'S', 'M', 'C', 'A', 'C', 'H', 'E', '\0'};
constexpr std::uint32_t kFormatVersion = 2;
constexpr std::size_t kMaxTextUnits = 32768;
// More extra tags than this is no drawing index; a count beyond it is damage.
constexpr std::uint32_t kMaxTexts = 1024;

class Writer {
 public:
  void U8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void U64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void F64(double v) { U64(std::bit_cast<std::uint64_t>(v)); }
  void Text(WStringView s) {
    U32(static_cast<std::uint32_t>(s.size()));
    for (char16_t c : s) {
      U8(static_cast<std::uint8_t>(c & 0xFF));
      U8(static_cast<std::uint8_t>(c >> 8));
    }
  }
  void Texts(const std::vector<WString>& texts) {
    U32(static_cast<std::uint32_t>(texts.size()));
    for (const auto& t : texts) Text(t);
  }
  void Bytes(std::string_view b) {
    U32(static_cast<std::uint32_t>(b.size()));
    out_.append(b);
  }
  void Raw(std::string_view b) { out_.append(b); }
  std::string& Out() { return out_; }

 private:
  std::string out_;
};

class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  bool Ok() const { return ok_; }
  bool AtEnd() const { return at_ == in_.size(); }
  std::uint8_t U8() {
    if (!Need(1)) return 0;
    return static_cast<std::uint8_t>(in_[at_++]);
  }
  std::uint32_t U32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t{U8()} << (8 * i);
    return v;
  }
  std::uint64_t U64() {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= std::uint64_t{U8()} << (8 * i);
    return v;
  }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  double F64() { return std::bit_cast<double>(U64()); }
  bool Bool() {
    const std::uint8_t v = U8();
    if (v > 1) ok_ = false;
    return v == 1;
  }
  WString Text() {
    const std::uint32_t n = U32();
    if (n > kMaxTextUnits || !Need(std::size_t{n} * 2)) {
      ok_ = false;
      return WString();
    }
    WString s(n, u'\0');
    for (std::uint32_t i = 0; i < n; ++i) {
      const auto lo = static_cast<std::uint8_t>(in_[at_++]);
      const auto hi = static_cast<std::uint8_t>(in_[at_++]);
      s[i] = static_cast<char16_t>(lo | (hi << 8));
    }
    return s;
  }
  std::vector<WString> Texts() {
    const std::uint32_t n = U32();
    std::vector<WString> texts;
    if (n > kMaxTexts) {
      ok_ = false;
      return texts;
    }
    for (std::uint32_t i = 0; i < n && ok_; ++i) texts.push_back(Text());
    return texts;
  }
  std::string_view Bytes() {
    const std::uint32_t n = U32();
    if (!Need(n)) {
      ok_ = false;
      return {};
    }
    const std::string_view b = in_.substr(at_, n);
    at_ += n;
    return b;
  }
  std::string_view Raw(std::size_t n) {
    if (!Need(n)) return {};
    const std::string_view b = in_.substr(at_, n);
    at_ += n;
    return b;
  }

 private:
  bool Need(std::size_t n) {
    if (!ok_ || in_.size() - at_ < n) ok_ = false;
    return ok_;
  }
  std::string_view in_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

std::uint32_t Crc32(std::string_view bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes lengths as uInt: feed it in pieces.
  while (!bytes.empty()) {
    const std::size_t n = std::min<std::size_t>(bytes.size(), 1u << 30);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(n));
    bytes.remove_prefix(n);
  }
  return static_cast<std::uint32_t>(crc);
}

std::string PixelBytes(const Bitmap& bmp) {
  std::string raw;
  const std::size_t count = static_cast<std::size_t>(bmp.Width()) * static_cast<std::size_t>(bmp.Height());
  raw.reserve(count * 4);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t p = bmp.Pixels()[i];
    for (int k = 0; k < 4; ++k) raw.push_back(static_cast<char>(p >> (8 * k)));
  }
  return raw;
}

std::string Compress(const std::string& raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                static_cast<uLong>(raw.size()), Z_BEST_SPEED) != Z_OK) {
    return std::string();
  }
  out.resize(size);
  return out;
}

bool Decompress(std::string_view packed, Bitmap& into) {
  const std::size_t count = static_cast<std::size_t>(into.Width()) * static_cast<std::size_t>(into.Height());
  std::string raw(count * 4, '\0');
  uLongf size = static_cast<uLongf>(raw.size());
  if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &size, reinterpret_cast<const Bytef*>(packed.data()),
                 static_cast<uLong>(packed.size())) != Z_OK ||
      size != raw.size()) {
    return false;
  }
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t p = 0;
    for (int k = 0; k < 4; ++k) p |= std::uint32_t{static_cast<std::uint8_t>(raw[i * 4 + k])} << (8 * k);
    into.Pixels()[i] = p;
  }
  return true;
}

std::string EntryBytes(const CacheEntry& e) {
  Writer w;
  w.Text(e.path);
  w.Text(e.caption);
  w.Text(e.comment);
  w.Texts(e.fields);
  w.U64(e.sequence);
  w.I32(e.recorded.dbmodAtCapture);
  w.U64(e.recorded.stamp.size);
  w.U64(e.recorded.stamp.lastWrite);
  w.I32(e.recorded.key.BmpWidth);
  w.I32(e.recorded.key.BmpHeight);
  w.F64(e.recorded.key.zoomFactor);
  w.U8(e.recorded.key.CmtGetFlag ? 1 : 0);
  w.Text(e.recorded.key.BlkName);
  w.Text(e.recorded.key.AttName);
  w.Texts(e.recorded.key.indexTags);
  w.I32(e.thumbnail.Width());
  w.I32(e.thumbnail.Height());
  if (e.thumbnail.Empty()) {
    w.Bytes({});
  } else {
    if (!e.packedThumbnail) e.packedThumbnail = std::make_shared<const std::string>(Compress(PixelBytes(e.thumbnail)));
    w.Bytes(*e.packedThumbnail);
  }
  return w.Out();
}

// An entry as read, its thumbnail still compressed: the reader inflates nothing before it
// has checked what the whole file declares.
struct ReadEntryBytes {
  CacheEntry entry;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::string_view packed;
};

bool ReadEntry(Reader& r, ReadEntryBytes& read) {
  CacheEntry& e = read.entry;
  e.path = r.Text();
  e.caption = r.Text();
  e.comment = r.Text();
  e.fields = r.Texts();
  e.sequence = r.U64();
  e.recorded.dbmodAtCapture = r.I32();
  e.recorded.stamp.size = r.U64();
  e.recorded.stamp.lastWrite = r.U64();
  e.recorded.key.BmpWidth = r.I32();
  e.recorded.key.BmpHeight = r.I32();
  e.recorded.key.zoomFactor = r.F64();
  e.recorded.key.CmtGetFlag = r.Bool();
  e.recorded.key.BlkName = r.Text();
  e.recorded.key.AttName = r.Text();
  e.recorded.key.indexTags = r.Texts();
  read.width = r.I32();
  read.height = r.I32();
  read.packed = r.Bytes();
  if (!r.Ok()) return false;
  if (read.width == 0 && read.height == 0) return read.packed.empty();
  return read.width > 0 && read.height > 0 && std::int64_t{read.width} * read.height <= kCacheMaxThumbnailPixels;
}

}  // namespace

const CacheEntry* CaptureCache::Find(WStringView path) const {
  for (const auto& e : entries_)
    if (e.path == path) return &e;
  return nullptr;
}

std::vector<const CacheEntry*> CaptureCache::WithCaption(WStringView caption) const {
  std::vector<const CacheEntry*> found;
  for (const auto& e : entries_)
    if (e.caption == caption) found.push_back(&e);
  return found;
}

void CaptureCache::Put(CacheEntry entry) {
  for (const auto& e : entries_) nextSequence_ = std::max(nextSequence_, e.sequence + 1);
  entry.sequence = nextSequence_++;
  for (auto& e : entries_) {
    if (e.path == entry.path) {
      // A renewed entry whose thumbnail is the one kept keeps its compressed bytes.
      entry.packedThumbnail = e.packedThumbnail && e.thumbnail == entry.thumbnail ? e.packedThumbnail : nullptr;
      e = std::move(entry);
      return;
    }
  }
  entry.packedThumbnail = nullptr;
  entries_.push_back(std::move(entry));
}

WString CachePathFor(WStringView executablePath) { return ReplaceExtension(executablePath, u".cache"); }

std::string WriteCacheFile(const CaptureCache& cache) {
  std::vector<const CacheEntry*> recent;
  for (const auto& e : cache.Entries())
    if (std::int64_t{e.thumbnail.Width()} * e.thumbnail.Height() <= kCacheMaxThumbnailPixels) recent.push_back(&e);
  std::sort(recent.begin(), recent.end(), [](const CacheEntry* a, const CacheEntry* b) { return a->sequence > b->sequence; });
  // Header, count and CRC take 20 bytes; entries go in newest first while they fit.
  constexpr std::size_t kFrame = sizeof kMagic + 4 + 4 + 4;
  std::vector<std::string> kept;
  std::size_t total = kFrame;
  std::int64_t pixels = 0;
  for (const CacheEntry* e : recent) {
    if (kept.size() == kCacheMaxEntries) break;
    const std::int64_t entryPixels = std::int64_t{e->thumbnail.Width()} * e->thumbnail.Height();
    if (pixels + entryPixels > kCacheMaxTotalPixels) continue;
    std::string bytes = EntryBytes(*e);
    if (total + bytes.size() > kCacheMaxBytes) continue;
    total += bytes.size();
    pixels += entryPixels;
    kept.push_back(std::move(bytes));
  }
  Writer w;
  w.Raw(std::string_view(kMagic, sizeof kMagic));
  w.U32(kFormatVersion);
  w.U32(static_cast<std::uint32_t>(kept.size()));
  for (const auto& bytes : kept) w.Raw(bytes);
  w.U32(Crc32(w.Out()));
  return std::move(w.Out());
}

std::optional<CaptureCache> ReadCacheFile(std::string_view bytes) {
  if (bytes.size() > kCacheMaxBytes || bytes.size() < sizeof kMagic + 12) return std::nullopt;
  const std::string_view body = bytes.substr(0, bytes.size() - 4);
  Reader tail(bytes.substr(bytes.size() - 4));
  if (tail.U32() != Crc32(body)) return std::nullopt;
  Reader r(body);
  if (r.Raw(sizeof kMagic) != std::string_view(kMagic, sizeof kMagic)) return std::nullopt;
  if (r.U32() != kFormatVersion) return std::nullopt;
  const std::uint32_t count = r.U32();
  if (count > kCacheMaxEntries) return std::nullopt;
  std::vector<ReadEntryBytes> read(count);
  std::int64_t pixels = 0;
  for (auto& one : read) {
    if (!ReadEntry(r, one)) return std::nullopt;
    pixels += std::int64_t{one.width} * one.height;
    if (pixels > kCacheMaxTotalPixels) return std::nullopt;
  }
  if (!r.Ok() || !r.AtEnd()) return std::nullopt;
  std::vector<ReadEntryBytes*> entries;
  for (auto& one : read) {
    if (one.width != 0) {
      one.entry.thumbnail.SetSize(one.width, one.height);
      if (!Decompress(one.packed, one.entry.thumbnail)) return std::nullopt;
    }
    entries.push_back(&one);
  }
  // Oldest first, so that Put keeps their order of recency.
  std::sort(entries.begin(), entries.end(),
            [](const ReadEntryBytes* a, const ReadEntryBytes* b) { return a->entry.sequence < b->entry.sequence; });
  CaptureCache cache;
  for (ReadEntryBytes* one : entries) {
    if (cache.Find(one->entry.path)) return std::nullopt;
    const WString path = one->entry.path;
    cache.Put(std::move(one->entry));
    // The bytes read are the thumbnail's: a write need not compress it again.
    if (one->width != 0) cache.Find(path)->packedThumbnail = std::make_shared<const std::string>(one->packed);
  }
  return cache;
}

}  // namespace sm
