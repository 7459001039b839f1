#include "core/drawing_list.h"

#include <algorithm>

namespace sm {

Bitmap* ThumbnailAt(DwgBitmapList& bitmaps, std::int64_t slot) {
  if (slot < 0 || slot >= static_cast<std::int64_t>(bitmaps.size())) return nullptr;
  return bitmaps[static_cast<std::size_t>(slot)].get();
}

const Bitmap* ThumbnailOf(const DwgDocList& docs, const DwgBitmapList& bitmaps, std::size_t p) {
  if (p >= docs.size()) return nullptr;
  const auto slot = docs[p].Index;
  if (slot < 0 || static_cast<std::size_t>(slot) >= bitmaps.size()) return nullptr;
  return bitmaps[static_cast<std::size_t>(slot)].get();
}

namespace {
WString SortKey(const TDwgDoc& doc) { return doc.Comment + u":" + doc.Name; }
}  // namespace

void SortDwgDocs(DwgDocList& docs) {
  const std::size_t n = docs.size();
  if (n <= 1) return;
  std::size_t width = 0;
  for (const auto& d : docs) width = std::max(width, d.Comment.size());
  for (auto& d : docs) {
    if (d.Comment.size() < width) d.Comment.insert(0, width - d.Comment.size(), u' ');
  }
  // std::u16string compares char16_t as unsigned code units: plain ordinal order.
  for (std::size_t k = 0; k + 1 < n; ++k) {
    WString held = SortKey(docs[k]);
    for (std::size_t j = k + 1; j < n; ++j) {
      WString key = SortKey(docs[j]);
      if (key < held) {
        std::swap(docs[k], docs[j]);
        held = std::move(key);
      }
    }
  }
}

WString ComboItemText(const TDwgDoc& doc) { return doc.Comment + u":" + doc.Name; }

}  // namespace sm
