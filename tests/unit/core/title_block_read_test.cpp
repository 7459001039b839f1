#include "core/title_block_read.h"

#include <gtest/gtest.h>

#include "core/unchanged_rule.h"

namespace sm {
namespace {

TEST(ScannedRead, AScanThatWentThroughIsAResultWithOrWithoutAValue) {
  EXPECT_EQ(ScannedRead({u"A-101", {u"PLAN"}}).outcome, ReadOutcome::WithValue);
  EXPECT_EQ(ScannedRead({u"", {u"PLAN"}}).outcome, ReadOutcome::WithoutValue);
  EXPECT_EQ(ScannedRead({u"", {}}).outcome, ReadOutcome::WithoutValue);
  const TitleBlockRead none = NotRead(2);
  EXPECT_EQ(none.outcome, ReadOutcome::NotRead);
  EXPECT_EQ(none.fields.sheetNumber, u"");
  EXPECT_EQ(none.fields.extras, (std::vector<WString>{u"", u""}));
}

// What the cache keeps of each capture: an entry recorded for it is taken by the next
// changed-only pass of the unchanged drawing only when the capture was a result.
struct KeepCase {
  const char* label;
  std::optional<ReadOutcome> fieldsRead;
  bool thumbnailConfirmed;
  bool kept;
};

class KeepTable : public ::testing::TestWithParam<KeepCase> {};

TEST_P(KeepTable, OnlyAResultIsKeptByTheNextPass) {
  const KeepCase& c = GetParam();
  const CaptureOutcome outcome{c.fieldsRead, c.thumbnailConfirmed};
  EXPECT_EQ(IsAResult(outcome), c.kept);
  const CaptureKey key{240, 188, 2.5, c.fieldsRead.has_value(), u"TITLE", u"ZSHEET", {}};
  const FileStamp stamp{1234, 5678};
  for (const std::int32_t dbmod : {0, 16, 24}) {  // the capture's own zooms do not count
    SCOPED_TRACE(dbmod);
    const RecordedCapture recorded{RecordedDbmod(dbmod, IsAResult(outcome)), stamp, key};
    const DrawingNow unchanged{0, stamp};
    EXPECT_EQ(IsUnchanged(recorded, unchanged, key), c.kept);
    EXPECT_EQ(FieldsUnchanged(recorded, unchanged, key), c.kept);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, KeepTable,
    ::testing::Values(KeepCase{"ReadWithValue", ReadOutcome::WithValue, true, true},
                      KeepCase{"ReadWithoutValue", ReadOutcome::WithoutValue, true, true},
                      KeepCase{"NotRead", ReadOutcome::NotRead, true, false},
                      KeepCase{"NotAsked", std::nullopt, true, true},
                      KeepCase{"ThumbnailNotConfirmed", ReadOutcome::WithValue, false, false},
                      KeepCase{"ThumbnailNotConfirmedNotAsked", std::nullopt, false, false},
                      KeepCase{"NeitherReadNorConfirmed", ReadOutcome::NotRead, false, false}),
    [](const auto& info) { return info.param.label; });

TEST(RecordedDbmod, AnUnreadableDbmodIsRecordedAsModifiedToo) {
  EXPECT_EQ(RecordedDbmod(std::nullopt, true), kDbmodRecaptureNextTime);
  EXPECT_EQ(RecordedDbmod(1, true), 1);
  EXPECT_FALSE(ContentUnmodified(kDbmodRecaptureNextTime));
}

}  // namespace
}  // namespace sm
