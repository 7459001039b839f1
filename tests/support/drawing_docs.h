#pragma once
// A drawing list built from (file name, sheet number) pairs, each with its capture order
// as Index and no window.
#include <initializer_list>
#include <utility>

#include "core/drawing_list.h"

namespace sm::fake {

inline DwgDocList Docs(std::initializer_list<std::pair<const char16_t*, const char16_t*>> nameComment) {
  DwgDocList docs;
  int i = 0;
  for (auto& [name, comment] : nameComment) docs.push_back({i++, name, comment, 0, {}});
  return docs;
}

}  // namespace sm::fake
