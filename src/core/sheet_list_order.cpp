#include "core/sheet_list_order.h"

#include <algorithm>
#include <cstddef>

#include "core/sheet_list.h"
#include "core/type_ahead.h"

namespace sm {
namespace {

bool IsInvisible(char16_t c) {
  return c < 0x20 || c == 0x7F || c == 0x200B || c == 0x200C || c == 0x200D || c == 0xFEFF || c == 0x00AD;
}

bool IsSeparator(char16_t c) { return c == u'-' || c == u'.' || c == u'_' || c == u' '; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsLetter(char16_t c) { return c >= u'A' && c <= u'Z'; }

struct Piece {
  WStringView text;
  bool digits;
};

// The next piece at or after pos, skipping separators; false at the end.
bool NextPiece(WStringView s, std::size_t& pos, Piece& piece) {
  while (pos < s.size() && IsSeparator(s[pos])) ++pos;
  if (pos >= s.size()) return false;
  const std::size_t start = pos;
  const bool digits = IsDigit(s[pos]);
  while (pos < s.size() && !IsSeparator(s[pos]) && IsDigit(s[pos]) == digits) ++pos;
  piece = {s.substr(start, pos - start), digits};
  return true;
}

int Sign(std::ptrdiff_t v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

int CompareDigitRuns(WStringView a, WStringView b) {
  const auto significant = [](WStringView s) {
    const std::size_t first = s.find_first_not_of(u'0');
    return first == WStringView::npos ? WStringView() : s.substr(first);
  };
  const WStringView va = significant(a), vb = significant(b);
  if (va.size() != vb.size()) return Sign(static_cast<std::ptrdiff_t>(va.size()) - static_cast<std::ptrdiff_t>(vb.size()));
  if (const int c = va.compare(vb)) return Sign(c);
  // Equal value: the shorter text ("1" before "01").
  return Sign(static_cast<std::ptrdiff_t>(a.size()) - static_cast<std::ptrdiff_t>(b.size()));
}

// Rank of a first letter: its place in the list, then the other letters, then no letter.
std::size_t FirstLetterRank(WStringView number, WStringView letters) {
  if (number.empty() || !IsLetter(number[0])) return letters.size() + 26;
  const std::size_t place = letters.find(number[0]);
  if (place != WStringView::npos) return place;
  return letters.size() + static_cast<std::size_t>(number[0] - u'A');
}

// 0 for no second letter, else 1 + its place in the alphabet.
int SecondLetterRank(WStringView number) {
  if (number.size() < 2 || !IsLetter(number[1])) return 0;
  return 1 + (number[1] - u'A');
}

struct SortEntry {
  TDwgDoc doc;
  WString folded;
  WString foldedFile;
};

}  // namespace

WString FoldSheetNumber(WStringView number) {
  WString folded = FoldForTypeAhead(number);
  std::size_t begin = 0, end = folded.size();
  while (begin < end && (folded[begin] == u' ' || IsInvisible(folded[begin]))) ++begin;
  while (end > begin && (folded[end - 1] == u' ' || IsInvisible(folded[end - 1]))) --end;
  WString out;
  out.reserve(end - begin);
  for (std::size_t i = begin; i < end; ++i) {
    if (!IsInvisible(folded[i])) out += folded[i];
  }
  return out;
}

int CompareNaturally(WStringView a, WStringView b) {
  std::size_t pa = 0, pb = 0;
  for (;;) {
    Piece x, y;
    const bool hasX = NextPiece(a, pa, x), hasY = NextPiece(b, pb, y);
    if (!hasX || !hasY) return hasX == hasY ? 0 : (hasX ? 1 : -1);
    if (x.digits != y.digits) return x.digits ? -1 : 1;
    const int c = x.digits ? CompareDigitRuns(x.text, y.text) : Sign(x.text.compare(y.text));
    if (c != 0) return c;
  }
}

WString ParseDisciplineOrder(WStringView text) {
  WString letters;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t comma = text.find(u',', start);
    if (comma == WStringView::npos) comma = text.size();
    const WString entry = FoldSheetNumber(text.substr(start, comma - start));
    if (entry.size() == 1 && IsLetter(entry[0]) && letters.find(entry[0]) == WString::npos) letters += entry[0];
    start = comma + 1;
  }
  return letters;
}

int CompareDisciplines(WStringView a, WStringView b, WStringView disciplineLetters) {
  const std::size_t ra = FirstLetterRank(a, disciplineLetters), rb = FirstLetterRank(b, disciplineLetters);
  if (ra != rb) return ra < rb ? -1 : 1;
  // Numbers that start with no letter have no second letter either.
  if (ra == disciplineLetters.size() + 26) return 0;
  return Sign(SecondLetterRank(a) - SecondLetterRank(b));
}

bool SortModeFromNumber(std::int64_t number, SheetSortMode& mode) {
  if (number < 0 || number > 2) return false;
  mode = static_cast<SheetSortMode>(number);
  return true;
}

void SortDwgDocs(DwgDocList& docs, SheetSortMode mode, WStringView disciplineOrder) {
  if (mode == SheetSortMode::Text) {
    SortDwgDocs(docs);
    return;
  }
  const WString letters = ParseDisciplineOrder(disciplineOrder);
  std::vector<SortEntry> entries;
  entries.reserve(docs.size());
  for (auto& doc : docs) {
    doc.Comment = SheetNumber(doc);
    WString folded = FoldSheetNumber(doc.Comment);
    WString foldedFile = FoldSheetNumber(FileNamePart(doc.Name));
    entries.push_back({std::move(doc), std::move(folded), std::move(foldedFile)});
  }
  const bool byDiscipline = mode == SheetSortMode::Discipline;
  std::stable_sort(entries.begin(), entries.end(), [&](const SortEntry& x, const SortEntry& y) {
    if (x.folded.empty() != y.folded.empty()) return y.folded.empty();
    if (byDiscipline) {
      if (const int c = CompareDisciplines(x.folded, y.folded, letters)) return c < 0;
    }
    if (const int c = CompareNaturally(x.folded, y.folded)) return c < 0;
    if (const int c = CompareNaturally(x.foldedFile, y.foldedFile)) return c < 0;
    return x.doc.Name < y.doc.Name;
  });
  for (std::size_t i = 0; i < docs.size(); ++i) docs[i] = std::move(entries[i].doc);
}

}  // namespace sm
