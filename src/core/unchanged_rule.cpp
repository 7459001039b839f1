#include "core/unchanged_rule.h"

namespace sm {

bool IsUnchanged(const RecordedCapture& recorded, const DrawingNow& now, const CaptureKey& key) {
  return now.dbmod && ContentUnmodified(*now.dbmod) && ContentUnmodified(recorded.dbmodAtCapture) && now.stamp &&
         *now.stamp == recorded.stamp && recorded.key == key;
}

}  // namespace sm
