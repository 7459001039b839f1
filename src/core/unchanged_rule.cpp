#include "core/unchanged_rule.h"

namespace sm {

bool IsUnchanged(const RecordedCapture& recorded, const DrawingNow& now, const CaptureKey& key) {
  return now.dbmod && ContentUnmodified(*now.dbmod) && ContentUnmodified(recorded.dbmodAtCapture) && now.stamp &&
         *now.stamp == recorded.stamp && recorded.key == key;
}

bool FieldsUnchanged(const RecordedCapture& recorded, const DrawingNow& now, const CaptureKey& key) {
  CaptureKey reading = key;
  reading.BmpWidth = recorded.key.BmpWidth;
  reading.BmpHeight = recorded.key.BmpHeight;
  reading.zoomFactor = recorded.key.zoomFactor;
  return IsUnchanged(recorded, now, reading);
}

}  // namespace sm
