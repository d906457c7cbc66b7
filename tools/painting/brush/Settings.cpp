/*
 * Converts mirror modes between the brush tool's enum and the paint core's, and moves the brush
 * settings to and from session values and document data. Session values carry both modes by value
 * name. A document carries only the mirror mode, in its tool settings, marked by the BrushMirror
 * content flag. SetMirrorMode writes through to the active document, and loading from a document
 * without that flag leaves the mode as it was.
 */
#include "tools/painting/brush/Settings.h"

#include "document/DocumentData.h"
#include "tools/BaseHelper.h"

namespace velvorin {

TPaintCoreMirrorMode ToPaintCoreMirrorMode(TBrushToolMirrorMode Mode) {
  switch (Mode) {
    case TBrushToolMirrorMode::Horizontal:
      return TPaintCoreMirrorMode::Horizontal;
    case TBrushToolMirrorMode::Vertical:
      return TPaintCoreMirrorMode::Vertical;
    case TBrushToolMirrorMode::DualAxis:
      return TPaintCoreMirrorMode::DualAxis;
    // Off, or any value not listed above, becomes None.
    default:
      return TPaintCoreMirrorMode::None;
  }
}

TBrushToolMirrorMode ToBrushToolMirrorMode(TPaintCoreMirrorMode Mode) {
  switch (Mode) {
    case TPaintCoreMirrorMode::Horizontal:
      return TBrushToolMirrorMode::Horizontal;
    case TPaintCoreMirrorMode::Vertical:
      return TBrushToolMirrorMode::Vertical;
    case TPaintCoreMirrorMode::DualAxis:
      return TBrushToolMirrorMode::DualAxis;
    // None, or any value not listed above, becomes Off.
    default:
      return TBrushToolMirrorMode::Off;
  }
}

void TBrushToolSettings::SetMirrorMode(TBrushToolMirrorMode Value) {
  // An unchanged value returns early, so the document is not written again.
  if (Value == FMirrorMode) return;
  FMirrorMode = Value;
  SaveToActiveDocument();
}

void TBrushToolSettings::LoadFromSession(const TSessionValues& Values) {
  if (auto it = Values.find("Brush.Mode"); it != Values.end())
    FPaintMode = EnumFromNameDef(it->second, FPaintMode);
  if (auto it = Values.find("Brush.Mirror"); it != Values.end())
    FMirrorMode = EnumFromNameDef(it->second, FMirrorMode);
}

void TBrushToolSettings::SaveToSession(TSessionValues& Values) const {
  Values["Brush.Mode"] = EnumName(FPaintMode);
  Values["Brush.Mirror"] = EnumName(FMirrorMode);
}

bool TBrushToolSettings::LoadFromActiveDocument() {
  const int32_t id = GetActiveDocumentID(*FDocuments);
  // Short-circuits: with no active document nothing is read and the answer is false.
  return id != InvalidDocumentID && LoadFromDocument(id);
}

bool TBrushToolSettings::LoadFromDocument(int32_t DocumentID) {
  TDocumentData* data = GetDocumentData(*FDocuments, DocumentID);
  // A missing document, or one that never stored a brush mirror, keeps FMirrorMode unchanged and
  // answers false.
  if (!data || !data->ToolSettings()->Contents().Contains(TDocumentDataToolSettingsContent::BrushMirror)) return false;
  FMirrorMode = ToBrushToolMirrorMode(data->ToolSettings()->BrushMirrorMode());
  return true;
}

void TBrushToolSettings::SaveToActiveDocument() {
  const int32_t id = GetActiveDocumentID(*FDocuments);
  if (id != InvalidDocumentID) SaveToDocument(id);
}

void TBrushToolSettings::SaveToDocument(int32_t DocumentID) {
  TDocumentData* data = GetDocumentData(*FDocuments, DocumentID);
  if (!data) return;
  TDocumentDataToolSettings& settings = *data->ToolSettings();
  // The centre is set only the first time a mirror is stored, so an axis already moved keeps its
  // place. A 160 by 100 document gets (80, 50), and integer division gives a 161-wide one 80 as
  // well.
  if (!settings.Contents().Contains(TDocumentDataToolSettingsContent::BrushMirror))
    settings.SetBrushMirrorCenter(TPoint{data->Width() / 2, data->Height() / 2});
  settings.SetBrushMirrorMode(ToPaintCoreMirrorMode(FMirrorMode));
}

}  // namespace velvorin
