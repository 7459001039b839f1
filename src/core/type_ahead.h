#pragma once
// Selecting a drawing by typing the start of its sheet number or file name, as in a
// list box: characters typed within a second of each other form one prefix.
#include <cstdint>

#include "core/drawing_list.h"
#include "core/text.h"

namespace sm {

// Folds width and case for the type-ahead: the full-width forms of ASCII (U+FF01 to
// U+FF5E) and the ideographic space become their ASCII counterparts, then a to z
// become A to Z. Everything else, Japanese included, is kept.
WString FoldForTypeAhead(WStringView text);

// Whether the entry's sheet number (without the left fill) or its file name starts
// with an already folded prefix.
bool StartsWithTyped(const TDwgDoc& doc, WStringView foldedPrefix);

class TypeAhead {
 public:
  // A pause this long or longer starts a new prefix.
  static constexpr std::uint32_t kResetMs = 1000;

  // One typed character at message time `timeMs` (milliseconds of a clock that may wrap
  // around) while drawing `current` is selected (any value; out of range means none).
  // Returns the drawing to select, or -1 when nothing matches or the character is a
  // control character, which is not part of any prefix.
  //
  // The first character searches from the drawing after `current`, wrapping around; a
  // longer prefix keeps `current` while it still matches. When a prefix of one repeated
  // character matches nothing as a whole, the search steps on to the next drawing that
  // starts with that character, so pressing the same key cycles through them.
  std::int64_t Type(char16_t ch, std::uint32_t timeMs, const DwgDocList& docs, std::int64_t current);

  void Reset() { typed_.clear(); }

 private:
  WString typed_;  // folded
  std::uint32_t lastMs_ = 0;
};

}  // namespace sm
