#include "core/capture_cache.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <map>
#include <string>

namespace sm {
namespace {

CacheEntry Entry(const WString& path, std::uint32_t seed, int width = 24, int height = 16) {
  CacheEntry e;
  e.path = path;
  e.caption = path.substr(path.find_last_of(u'\\') + 1);
  e.comment = u"A-10" + WString(1, static_cast<char16_t>(u'0' + seed % 10));
  e.recorded = RecordedCapture{static_cast<std::int32_t>(seed % 2) * 16, FileStamp{1000 + seed, 2000 + seed},
                               CaptureKey{width, height, 0.125, true, u"TITLE", u"ZSHEET", {u"ZTITLE", u"ZREV"}}};
  e.fields = {u"平面図 (1階) = A", WString()};
  e.thumbnail.SetSize(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) e.thumbnail.SetPixel(x, y, (seed * 2654435761u) ^ static_cast<std::uint32_t>(x * 31 + y));
  return e;
}

WString Numbered(const char16_t* prefix, std::uint32_t n) {
  WString s = prefix;
  for (char c : std::to_string(n)) s += static_cast<char16_t>(c);
  return s + u".dwg";
}

// The file's last four bytes are a CRC-32 of what precedes them.
void Reseal(std::string& b) {
  b.resize(b.size() - 4);
  const auto crc = static_cast<std::uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(b.data()), static_cast<uInt>(b.size())));
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(crc >> (8 * i)));
}

void ExpectSameEntry(const CacheEntry& a, const CacheEntry& b) {
  EXPECT_EQ(a.path, b.path);
  EXPECT_EQ(a.caption, b.caption);
  EXPECT_EQ(a.comment, b.comment);
  EXPECT_EQ(a.fields, b.fields);
  EXPECT_EQ(a.recorded.dbmodAtCapture, b.recorded.dbmodAtCapture);
  EXPECT_EQ(a.recorded.stamp, b.recorded.stamp);
  EXPECT_EQ(a.recorded.key, b.recorded.key);
  EXPECT_EQ(a.thumbnail, b.thumbnail);
}

TEST(CaptureCacheFile, RoundTripKeepsEveryFieldAndTheOrderOfRecency) {
  CaptureCache cache;
  cache.Put(Entry(u"C:\\図面 (2024)\\A-101.dwg", 1));
  cache.Put(Entry(u"C:\\x=y\\A-102.dwg", 2));
  CacheEntry noThumb = Entry(u"C:\\a\\A-103.dwg", 3);
  noThumb.thumbnail = Bitmap();
  cache.Put(noThumb);
  cache.Put(Entry(u"C:\\図面 (2024)\\A-101.dwg", 4));  // renewed: now the most recent
  const auto read = ReadCacheFile(WriteCacheFile(cache));
  ASSERT_TRUE(read.has_value());
  ASSERT_EQ(read->Entries().size(), 3u);
  ExpectSameEntry(*read->Find(u"C:\\図面 (2024)\\A-101.dwg"), Entry(u"C:\\図面 (2024)\\A-101.dwg", 4));
  ExpectSameEntry(*read->Find(u"C:\\x=y\\A-102.dwg"), Entry(u"C:\\x=y\\A-102.dwg", 2));
  ExpectSameEntry(*read->Find(u"C:\\a\\A-103.dwg"), noThumb);
  EXPECT_GT(read->Find(u"C:\\図面 (2024)\\A-101.dwg")->sequence, read->Find(u"C:\\a\\A-103.dwg")->sequence);
  EXPECT_GT(read->Find(u"C:\\a\\A-103.dwg")->sequence, read->Find(u"C:\\x=y\\A-102.dwg")->sequence);
  EXPECT_EQ(read->Find(u"C:\\nothing.dwg"), nullptr);
}

TEST(CaptureCacheFile, RoundTripKeepsTheExtraFieldsAndTheTagsTheyWereReadWith) {
  CaptureCache cache;
  CacheEntry none = Entry(u"C:\\a\\none.dwg", 1);
  none.fields.clear();
  none.recorded.key.indexTags.clear();
  cache.Put(none);
  CacheEntry three = Entry(u"C:\\a\\three.dwg", 2);
  three.fields = {u"", u"B", u"\"quoted\", with comma"};
  three.recorded.key.indexTags = {u"ZREV", u"ZTITLE", u"図番"};
  cache.Put(three);
  const auto read = ReadCacheFile(WriteCacheFile(cache));
  ASSERT_TRUE(read.has_value());
  ExpectSameEntry(*read->Find(u"C:\\a\\none.dwg"), none);
  ExpectSameEntry(*read->Find(u"C:\\a\\three.dwg"), three);
}

TEST(CaptureCacheFile, AnEmptyCacheRoundTrips) {
  const auto read = ReadCacheFile(WriteCacheFile(CaptureCache{}));
  ASSERT_TRUE(read.has_value());
  EXPECT_TRUE(read->Empty());
}

TEST(CaptureCacheFile, CaptionsMatchOnlyWhereOneEntryHasThem) {
  CaptureCache cache;
  cache.Put(Entry(u"C:\\a\\A-101.dwg", 1));
  cache.Put(Entry(u"C:\\b\\A-101.dwg", 2));
  cache.Put(Entry(u"C:\\a\\A-102.dwg", 3));
  EXPECT_EQ(cache.WithCaption(u"A-101.dwg").size(), 2u);
  EXPECT_EQ(cache.WithCaption(u"A-102.dwg").size(), 1u);
  EXPECT_EQ(cache.WithCaption(u"A-103.dwg").size(), 0u);
}

struct DamageCase {
  const char* name;
  std::function<void(std::string&)> damage;
};

class CaptureCacheDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(CaptureCacheDamage, IsIgnoredWhole) {
  CaptureCache cache;
  cache.Put(Entry(u"C:\\a\\A-101.dwg", 1));
  cache.Put(Entry(u"C:\\a\\A-102.dwg", 2));
  std::string bytes = WriteCacheFile(cache);
  ASSERT_TRUE(ReadCacheFile(bytes).has_value());
  GetParam().damage(bytes);
  EXPECT_FALSE(ReadCacheFile(bytes).has_value()) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CaptureCacheDamage,
    ::testing::Values(DamageCase{"empty", [](std::string& b) { b.clear(); }},
                      DamageCase{"truncated in the middle", [](std::string& b) { b.resize(b.size() / 2); }},
                      DamageCase{"last byte missing", [](std::string& b) { b.pop_back(); }},
                      DamageCase{"a byte flipped", [](std::string& b) { b[b.size() / 2] ^= 0x40; }},
                      DamageCase{"bytes appended", [](std::string& b) { b += "xx"; }},
                      DamageCase{"foreign file", [](std::string& b) { b.replace(0, 8, "PK\x03\x04zzzz"); Reseal(b); }},
                      DamageCase{"count beyond its entries", [](std::string& b) { b[12] = 3; Reseal(b); }},
                      DamageCase{"thumbnail data cut", [](std::string& b) { b.erase(b.size() - 10, 6); Reseal(b); }},
                      DamageCase{"an INI file", [](std::string& b) { b = "[Vornshot]\r\nSyncFlag=1\r\n"; }},
                      DamageCase{"an older version", [](std::string& b) { b[8] = 1; Reseal(b); }},
                      DamageCase{"a newer version", [](std::string& b) { b[8] = 3; Reseal(b); }}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(CaptureCacheFile, KeepsTheFiveHundredMostRecentPaths) {
  CaptureCache cache;
  for (std::uint32_t i = 0; i < 510; ++i) cache.Put(Entry(Numbered(u"C:\\d\\a", i), i, 2, 2));
  const auto read = ReadCacheFile(WriteCacheFile(cache));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->Entries().size(), kCacheMaxEntries);
  EXPECT_EQ(read->Find(u"C:\\d\\a9.dwg"), nullptr);
  EXPECT_NE(read->Find(u"C:\\d\\a10.dwg"), nullptr);
  EXPECT_NE(read->Find(u"C:\\d\\a509.dwg"), nullptr);
}

TEST(CaptureCacheFile, StaysWithinItsSizeDroppingTheOldest) {
  // Noise does not compress: each 1024 x 512 thumbnail takes about 2 MiB in the file.
  CaptureCache cache;
  for (std::uint32_t i = 0; i < 20; ++i) {
    CacheEntry e = Entry(u"C:\\big\\" + WString(1, static_cast<char16_t>(u'A' + i)) + u".dwg", i, 1024, 512);
    std::uint32_t state = i * 7919 + 1;
    for (int k = 0; k < 1024 * 512; ++k) {
      state = state * 1664525u + 1013904223u;
      e.thumbnail.Pixels()[k] = state;
    }
    cache.Put(std::move(e));
  }
  const std::string bytes = WriteCacheFile(cache);
  EXPECT_LE(bytes.size(), kCacheMaxBytes);
  const auto read = ReadCacheFile(bytes);
  ASSERT_TRUE(read.has_value());
  EXPECT_LT(read->Entries().size(), 20u);
  EXPECT_GT(read->Entries().size(), 10u);
  EXPECT_NE(read->Find(u"C:\\big\\T.dwg"), nullptr);  // the newest
  EXPECT_EQ(read->Find(u"C:\\big\\A.dwg"), nullptr);  // the oldest
}

// A thumbnail as the file holds it: width, height, the length of the zlib stream, the stream.
std::string ThumbnailRecord(std::int32_t w, std::int32_t h, const std::string& raw, int level = Z_BEST_SPEED) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
            static_cast<uLong>(raw.size()), level);
  packed.resize(size);
  std::string r;
  for (std::uint32_t v : {static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), static_cast<std::uint32_t>(size)})
    for (int k = 0; k < 4; ++k) r.push_back(static_cast<char>(v >> (8 * k)));
  return r + packed;
}

std::string RawPixels(const Bitmap& b) {
  std::string raw;
  for (int i = 0; i < b.Width() * b.Height(); ++i)
    for (int k = 0; k < 4; ++k) raw.push_back(static_cast<char>(b.Pixels()[i] >> (8 * k)));
  return raw;
}

// Replaces every `from` in the file with `to` and seals it again; the number replaced.
int Replace(std::string& bytes, const std::string& from, const std::string& to) {
  int replaced = 0;
  for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size())) {
    bytes.replace(at, from.size(), to);
    ++replaced;
  }
  Reseal(bytes);
  return replaced;
}

// A file whose every thumbnail declares `side` x `side` pixels, each a valid zlib stream of
// that many black pixels, with a valid check sum: what a crafted file can hold within the
// file's own size, since black compresses about a thousandfold.
std::string FileDeclaring(std::uint32_t entries, int side) {
  CaptureCache cache;
  for (std::uint32_t i = 0; i < entries; ++i) {
    CacheEntry e = Entry(Numbered(u"C:\\d\\a", i), i, 1, 1);
    e.thumbnail.Fill(0);
    cache.Put(std::move(e));
  }
  std::string bytes = WriteCacheFile(cache);
  const int replaced = Replace(bytes, ThumbnailRecord(1, 1, std::string(4, '\0')),
                               ThumbnailRecord(side, side, std::string(std::size_t{4} * side * side, '\0')));
  EXPECT_EQ(replaced, static_cast<int>(entries));
  return bytes;
}

TEST(CaptureCacheFile, ThumbnailsThatWouldInflateBeyondTheTotalBoundRefuseTheFile) {
  struct Case {
    std::uint32_t entries;
    int side;
    bool reads;
  };
  // The bound is 16 thumbnails of 2048 x 2048, or 64 of 1024 x 1024: one more is refused.
  for (const Case& c : {Case{4, 2048, true}, Case{17, 2048, false}, Case{65, 1024, false}}) {
    const std::string bytes = FileDeclaring(c.entries, c.side);
    EXPECT_LT(bytes.size(), kCacheMaxBytes);
    const auto read = ReadCacheFile(bytes);
    EXPECT_EQ(read.has_value(), c.reads) << c.entries << " x " << c.side;
    if (read) {
      EXPECT_EQ(read->Entries().front().thumbnail.Width(), c.side);
    }
  }
}

// A file read at start holds A-101's thumbnail compressed otherwise than a write would
// compress it, so the next file shows whether the write took the bytes read or packed the
// thumbnail again.
struct RewriteCase {
  const char* name;
  std::function<void(CaptureCache&)> change;
  bool keepsReadBytes;  // A-101's thumbnail is the one read
};

void PrintTo(const RewriteCase& c, std::ostream* os) { *os << c.name; }

class CaptureCacheRewrite : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(CaptureCacheRewrite, PacksOnlyTheThumbnailsThatChanged) {
  const WString a = u"C:\\a\\A-101.dwg", b = u"C:\\a\\A-102.dwg";
  CaptureCache written;
  written.Put(Entry(a, 1));
  written.Put(Entry(b, 2));
  std::string bytes = WriteCacheFile(written);
  const std::string raw = RawPixels(Entry(a, 1).thumbnail);
  const std::string best = ThumbnailRecord(24, 16, raw, Z_BEST_COMPRESSION);
  ASSERT_NE(ThumbnailRecord(24, 16, raw), best);
  ASSERT_EQ(Replace(bytes, ThumbnailRecord(24, 16, raw), best), 1);
  auto cache = ReadCacheFile(bytes);
  ASSERT_TRUE(cache.has_value());

  GetParam().change(*cache);
  std::map<WString, Bitmap> expected;
  for (const auto& e : cache->Entries()) expected[e.path] = e.thumbnail;
  const std::string again = WriteCacheFile(*cache);
  EXPECT_EQ(again.find(best) != std::string::npos, GetParam().keepsReadBytes) << GetParam().name;
  const auto read = ReadCacheFile(again);
  ASSERT_TRUE(read.has_value());
  for (const auto& [path, thumbnail] : expected) EXPECT_EQ(read->Find(path)->thumbnail, thumbnail) << GetParam().name;
  // And once more: the bytes a write made are kept like those read.
  EXPECT_EQ(WriteCacheFile(*cache), again);
}

CacheEntry Changed(const CacheEntry& e) {
  CacheEntry changed = e;
  changed.thumbnail.SetPixel(3, 2, e.thumbnail.Pixel(3, 2) ^ 1);
  return changed;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, CaptureCacheRewrite,
    ::testing::Values(
        RewriteCase{"nothing", [](CaptureCache&) {}, true},
        RewriteCase{"another drawing captured again",
                    [](CaptureCache& c) { c.Put(Entry(u"C:\\a\\A-102.dwg", 7)); }, true},
        RewriteCase{"a new drawing", [](CaptureCache& c) { c.Put(Entry(u"C:\\a\\A-103.dwg", 8)); }, true},
        RewriteCase{"renewed with the same thumbnail",
                    [](CaptureCache& c) {
                      CacheEntry e = *c.Find(u"C:\\a\\A-101.dwg");
                      e.caption = u"A-101 (2).dwg";
                      c.Put(std::move(e));
                    },
                    true},
        RewriteCase{"renewed with one pixel changed",
                    [](CaptureCache& c) { c.Put(Changed(*c.Find(u"C:\\a\\A-101.dwg"))); }, false},
        RewriteCase{"renewed at another size",
                    [](CaptureCache& c) {
                      CacheEntry e = *c.Find(u"C:\\a\\A-101.dwg");
                      e.thumbnail.SetSize(12, 16);
                      c.Put(std::move(e));
                    },
                    false},
        RewriteCase{"another drawing's entry copied under its path",
                    [](CaptureCache& c) {
                      CacheEntry e = *c.Find(u"C:\\a\\A-102.dwg");
                      e.path = u"C:\\a\\A-101.dwg";
                      c.Put(std::move(e));
                    },
                    false},
        RewriteCase{"its entry copied under a new path, then changed",
                    [](CaptureCache& c) {
                      CacheEntry e = Changed(*c.Find(u"C:\\a\\A-101.dwg"));
                      e.path = u"C:\\b\\A-101.dwg";
                      c.Put(std::move(e));
                    },
                    true}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(CaptureCacheFile, PathBesideTheExecutable) {
  EXPECT_EQ(CachePathFor(u"C:\\Tools\\Sheetmosaic.exe"), u"C:\\Tools\\Sheetmosaic.cache");
}

}  // namespace
}  // namespace sm
