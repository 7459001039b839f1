#include "core/form_fields.h"

namespace sm {

void TakeOverActivePair(FormFields& f) {
  if (f.AttFlag1 && !f.BlkName1.empty() && !f.AttName1.empty()) {
    f.BlkName = f.BlkName1;
    f.AttName = f.AttName1;
  }
  if (f.AttFlag2 && !f.BlkName2.empty() && !f.AttName2.empty()) {
    f.BlkName = f.BlkName2;
    f.AttName = f.AttName2;
  }
}

}  // namespace sm
