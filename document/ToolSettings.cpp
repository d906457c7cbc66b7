/*
 * Each setter stores its value and updates Contents. Either mirror setter marks BrushMirror, and
 * the perspective flag adds or removes PerspectiveGrid, so Contents follows the flag's current
 * value.
 */
#include "document/ToolSettings.h"

namespace velvorin {

void TDocumentDataToolSettings::SetBrushMirrorMode(TPaintCoreMirrorMode Value) {
  FBrushMirrorMode = Value;
  FContents.Include(TDocumentDataToolSettingsContent::BrushMirror);
}

void TDocumentDataToolSettings::SetBrushMirrorCenter(const TPoint& Value) {
  FBrushMirrorCenter = Value;
  FContents.Include(TDocumentDataToolSettingsContent::BrushMirror);
}

void TDocumentDataToolSettings::SetPerspectiveGridCustomized(bool Value) {
  FPerspectiveGridCustomized = Value;
  if (Value)
    FContents.Include(TDocumentDataToolSettingsContent::PerspectiveGrid);
  else
    FContents.Exclude(TDocumentDataToolSettingsContent::PerspectiveGrid);
}

}  // namespace velvorin
