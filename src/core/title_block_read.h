#pragma once
// What a capture took of a drawing, and whether a later changed-only pass may keep it.
// A title-block read has three outcomes: read with a value, read without one (the export
// has no such block or tag: that is what the drawing says), and not read (no export
// arrived in time or none known to be complete, the previous export could not be
// deleted, the file could not be opened or read, the reader failed). The first two are
// results; the last is a failure that another capture may mend, as is a thumbnail that
// was not known to show a finished view.
#include <cstdint>
#include <optional>

#include "core/dxf_scan.h"

namespace sm {

enum class ReadOutcome { WithValue, WithoutValue, NotRead };

struct TitleBlockRead {
  ReadOutcome outcome = ReadOutcome::NotRead;
  // What the grid shows: the fields read, or empty ones when nothing was read. An export
  // not known to be complete gives what it held, but not as a result.
  TitleBlockFields fields;
};

// The read of a scan that went through: with a value when the sheet number is not empty.
TitleBlockRead ScannedRead(TitleBlockFields fields);
// Nothing read: the sheet number and one empty field per extra tag.
TitleBlockRead NotRead(std::size_t extraTags);

// What a capture of a drawing gave: `fieldsRead` is nullopt when the title block was not
// asked for (CmtGetFlag off), and `thumbnailConfirmed` says whether the grab is known to
// show the finished view.
struct CaptureOutcome {
  std::optional<ReadOutcome> fieldsRead;
  bool thumbnailConfirmed = true;
};

// Whether the capture is a result a later pass may keep: no failure in it.
bool IsAResult(const CaptureOutcome& outcome);

// The DBMOD an entry records for its capture. A capture that is not a result, like one
// whose DBMOD could not be read, records a value with every bit set: the unchanged rule
// takes it as "modified", so the next changed-only pass captures the drawing again.
std::int32_t RecordedDbmod(std::optional<std::int32_t> dbmodNow, bool isAResult);
inline constexpr std::int32_t kDbmodRecaptureNextTime = -1;

}  // namespace sm
