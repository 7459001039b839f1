#pragma once
// How each drawing is captured and shown: the thumbnail size, the caption heights and the
// three switches of the settings dialog, and how a capture is paced. The defaults here are the program's only ones.
#include <cstdint>

namespace sm {

struct ShotSettings {
  std::int32_t BmpWidth = 240;
  std::int32_t BmpHeight = 168;
  std::int32_t TitleHeight1 = 20;
  std::int32_t TitleHeight2 = 42;
  bool ActiveFlag = true;
  bool CmtDispFlag = false;
  bool CmtGetFlag = true;
  // Pace the capture by the CAD program's answers instead of the fixed pauses.
  bool SyncFlag = false;
  // Capture again only the drawings that changed since the cached capture.
  bool ChangedOnlyFlag = false;
};

}  // namespace sm
