// The handlers of TForm2 that belong to the settings: the settings file read at creation
// and written at destruction, and the settings dialog.
#include "ui/sheetmosaic_unit.h"

namespace sm {

void TForm2::ReadSettingsFile() {
  // Hook: read the INI file beside the executable (window bounds with the position
  // correction, names, flags, command settings).
}

void TForm2::WriteSettingsFile() {
  // Hook: write every stored setting to the INI file.
}

// "設定...": the settings dialog.
void TForm2::N3Click() {
  // Hook: create TForm3, fill it, show it modally and read it back on OK.
}

}  // namespace sm
