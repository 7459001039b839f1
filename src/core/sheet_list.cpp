#include "core/sheet_list.h"

#include <map>

namespace sm {
namespace {

// A control character inside a field would open a new column or row in a spreadsheet.
WString AsField(WString text) {
  for (auto& c : text) {
    if (c < u' ') c = u' ';
  }
  return text;
}

}  // namespace

WString SheetNumber(const TDwgDoc& doc) {
  const auto first = doc.Comment.find_first_not_of(u' ');
  return first == WString::npos ? WString() : doc.Comment.substr(first);
}

std::vector<bool> DuplicateSheetNumbers(const DwgDocList& docs) {
  std::map<WString, int> uses;
  std::vector<WString> numbers;
  numbers.reserve(docs.size());
  for (const auto& doc : docs) {
    numbers.push_back(SheetNumber(doc));
    if (!numbers.back().empty()) ++uses[numbers.back()];
  }
  std::vector<bool> shared(docs.size(), false);
  for (std::size_t p = 0; p < docs.size(); ++p) {
    shared[p] = !numbers[p].empty() && uses[numbers[p]] > 1;
  }
  return shared;
}

WString SheetListText(const DwgDocList& docs) {
  const std::vector<bool> shared = DuplicateSheetNumbers(docs);
  WString text;
  for (std::size_t p = 0; p < docs.size(); ++p) {
    text += AsField(SheetNumber(docs[p]));
    text += u'\t';
    text += AsField(FileNamePart(docs[p].Name));
    if (shared[p]) text += u"\t重複";
    text += u"\r\n";
  }
  return text;
}

}  // namespace sm
