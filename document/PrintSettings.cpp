/*
 * Fills and copies the print placement values; SetDefaults marks them valid, centred and fitted to
 * the paper at 100 percent on white.
 */
#include "document/PrintSettings.h"

namespace velvorin {

void TDocumentDataPrintSettings::SetDefaults() {
  FValid = true;
  FPosition = TPoint{0, 0};
  FScale = 100;
  FOptions = TDocumentDataPrintSettingsOptions{TDocumentDataPrintSettingsOption::Center,
                                               TDocumentDataPrintSettingsOption::FitToPaper};
  FBackground = TColorRGB8{255, 255, 255};
}

void TDocumentDataPrintSettings::Assign(const TDocumentDataPrintSettings* Src) {
  // Null and self-assignment change nothing.
  if (!Src || Src == this) return;
  FValid = Src->FValid;
  FPosition = Src->FPosition;
  FScale = Src->FScale;
  FOptions = Src->FOptions;
  FBackground = Src->FBackground;
}

}  // namespace velvorin
