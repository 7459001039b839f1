#pragma once
// Sheet order as drafters read it: sheet numbers folded for comparison, natural order
// (digit runs by value) and discipline order (the designator letter first), and the sort
// of the drawing list by the chosen mode.
#include <cstdint>
#include <vector>

#include "core/drawing_list.h"
#include "core/text.h"

namespace sm {

// The sort modes of "SortMode": the text order of the filled numbers, natural order,
// and discipline order then natural order.
enum class SheetSortMode : std::int32_t { Text = 0, Natural = 1, Discipline = 2 };

// The discipline letters in the order of the US National CAD Standard, version 6.
inline constexpr char16_t kDefaultDisciplineOrder[] = u"G,H,V,B,C,L,S,A,I,Q,F,P,D,M,E,W,T,R,X,Z,O";

// A sheet number as it is compared: the type-ahead's width and case folding, then the
// blanks at either end, the control characters and the invisible characters U+200B,
// U+200C, U+200D, U+FEFF and U+00AD removed.
WString FoldSheetNumber(WStringView number);

// Natural order of two folded texts: pieces split at "-", ".", "_" and blanks (which
// count for nothing else), digit runs by value (at equal value the shorter run first),
// a digit run before a text piece, text by code unit, fewer pieces first. Gives <0, 0, >0.
int CompareNaturally(WStringView a, WStringView b);

// The letters of a "DisciplineOrder" value, each entry folded and trimmed; entries that
// are not one letter A to Z are left out.
WString ParseDisciplineOrder(WStringView text);

// Discipline order of two folded sheet numbers before natural order: the first letter by
// its place in disciplineLetters, letters not in it after those in it alphabetically, then
// numbers that start with no letter; at the same first letter, no second letter before a
// second letter, second letters alphabetically. Gives <0, 0, >0 (0 leaves it to natural order).
int CompareDisciplines(WStringView a, WStringView b, WStringView disciplineLetters);

// Sorts the list in mode Text exactly as SortDwgDocs does. In the other modes the
// comments lose any left fill and the order is stable: drawings without a sheet number
// last, ties and those by file name (natural order, then the name as it is).
void SortDwgDocs(DwgDocList& docs, SheetSortMode mode, WStringView disciplineOrder);

// The mode of a "SortMode" value; other numbers have none.
bool SortModeFromNumber(std::int64_t number, SheetSortMode& mode);

}  // namespace sm
