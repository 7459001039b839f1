#pragma once
// A drawing list built from (file name, sheet number) pairs, each with its capture order
// as Index and no window, and the thumbnail that a list's entry points at.
#include <cstddef>
#include <initializer_list>
#include <utility>

#include "core/drawing_list.h"

namespace sm {

// The thumbnail of entry p, or nullptr when its Index lies outside the array or its slot is empty.
inline const Bitmap* ThumbnailOf(const DwgDocList& docs, const DwgBitmapList& bitmaps, std::size_t p) {
  if (p >= docs.size()) return nullptr;
  const auto slot = docs[p].Index;
  if (slot < 0 || static_cast<std::size_t>(slot) >= bitmaps.size()) return nullptr;
  return bitmaps[static_cast<std::size_t>(slot)].get();
}

}  // namespace sm

namespace sm::fake {

inline DwgDocList Docs(std::initializer_list<std::pair<const char16_t*, const char16_t*>> nameComment) {
  DwgDocList docs;
  int i = 0;
  for (auto& [name, comment] : nameComment) docs.push_back({i++, name, comment, 0, {}});
  return docs;
}

}  // namespace sm::fake
