#include "core/title_block_read.h"

#include <utility>

namespace sm {

TitleBlockRead ScannedRead(TitleBlockFields fields) {
  const ReadOutcome outcome = fields.sheetNumber.empty() ? ReadOutcome::WithoutValue : ReadOutcome::WithValue;
  return TitleBlockRead{outcome, std::move(fields)};
}

TitleBlockRead NotRead(std::size_t extraTags) {
  return TitleBlockRead{ReadOutcome::NotRead, TitleBlockFields{WString(), std::vector<WString>(extraTags)}};
}

bool IsAResult(const CaptureOutcome& outcome) {
  return outcome.thumbnailConfirmed && outcome.fieldsRead != ReadOutcome::NotRead;
}

std::int32_t RecordedDbmod(std::optional<std::int32_t> dbmodNow, bool isAResult) {
  if (!dbmodNow || !isAResult) return kDbmodRecaptureNextTime;
  return *dbmodNow;
}

}  // namespace sm
