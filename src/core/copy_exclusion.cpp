#include "core/copy_exclusion.h"

namespace sm {

bool OffersCopyExclusion(bool underWine, std::uint32_t majorVersion, std::uint32_t buildNumber) {
  if (underWine) return false;
  return majorVersion > 10 || (majorVersion == 10 && buildNumber >= kFirstBuildWithCopyExclusion);
}

bool SetAffinityReadBack(const AffinityCalls& calls, std::uint32_t wanted) {
  if (!calls.set(wanted)) return false;
  std::uint32_t now = kAffinityNone;
  if (calls.get(now) && now == wanted) return true;
  calls.set(kAffinityNone);
  return false;
}

}  // namespace sm
