#include "core/number_caption.h"

namespace sm {

WString NumberCaptionFor(const FormFields& f) {
  return f.AttFlag2 && !f.BlkName2.empty() && !f.AttName2.empty() ? u"ページ番号" : u"シート番号";
}

}  // namespace sm
