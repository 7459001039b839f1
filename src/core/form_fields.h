#pragma once
// The public fields of the main window that name the title-block lookup and the command
// settings. The defaults here are the program's only ones.
#include <cstdint>

#include "core/text.h"

namespace sm {

struct FormFields {
  WString BlkName = u"TITLE";
  WString BlkName1 = u"TITLE";
  WString BlkName2 = u"TITLE";
  WString AttName = u"ZSHEET";
  WString AttName1 = u"ZSHEET";
  WString AttName2 = u"ZITEM9";
  bool AttFlag1 = true;
  bool AttFlag2 = false;
  WString LspFileName;
  WString LspCmdName;
  WString LspCommand;
  std::int32_t MoveX = 0;
  std::int32_t MoveY = 0;
};

// Takes the active pair over from the stored variants (the page-number variant wins
// when both are chosen; an incomplete variant changes nothing).
void TakeOverActivePair(FormFields& fields);

}  // namespace sm
