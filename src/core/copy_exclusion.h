#pragma once
// Whether a window may be left out of screen copies by its display affinity, or has to be
// stepped off the grab area instead. Windows before 10 2004 take the exclusion's value as
// "monitor only" and copy the window as a black box, and Wine reports the version it
// imitates but ignores the affinity: there, and wherever the affinity does not read back
// as set, the window is stepped aside.
#include <cstdint>
#include <functional>

namespace sm {

inline constexpr std::uint32_t kAffinityNone = 0x00000000;                // WDA_NONE
inline constexpr std::uint32_t kAffinityExcludeFromCapture = 0x00000011;  // WDA_EXCLUDEFROMCAPTURE
inline constexpr std::uint32_t kFirstBuildWithCopyExclusion = 19041;      // Windows 10 2004

// Whether the system can leave a window out of screen copies, from its real version
// (major version and build number).
bool OffersCopyExclusion(bool underWine, std::uint32_t majorVersion, std::uint32_t buildNumber);

// The window's side of the affinity: set it, read it back.
struct AffinityCalls {
  std::function<bool(std::uint32_t)> set;
  std::function<bool(std::uint32_t&)> get;
};

// Sets `wanted` and trusts it only when it reads back as `wanted`; otherwise sets the
// affinity back to none and gives false, so that the window is stepped aside.
bool SetAffinityReadBack(const AffinityCalls& calls, std::uint32_t wanted);

}  // namespace sm
