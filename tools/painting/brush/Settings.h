#pragma once
// The brush tool's paint mode and mirror mode: kept in the session, and the mirror
// mode with each document too. Main thread.
#include <memory>

#include "document/ToolSettings.h"
#include "services/interfaces/SessionStore.h"
#include "tools/interfaces/BrushTool.h"
#include "workspace/interfaces/Documents.h"

namespace velvorin {

TPaintCoreMirrorMode ToPaintCoreMirrorMode(TBrushToolMirrorMode Mode);
TBrushToolMirrorMode ToBrushToolMirrorMode(TPaintCoreMirrorMode Mode);

class TBrushToolSettings {
 public:
  explicit TBrushToolSettings(std::shared_ptr<IDocuments> Documents) : FDocuments(std::move(Documents)) {}

  TBrushToolPaintMode GetPaintMode() const { return FPaintMode; }
  void SetPaintMode(TBrushToolPaintMode Value) { FPaintMode = Value; }
  TBrushToolMirrorMode GetMirrorMode() const { return FMirrorMode; }
  // A new mode is stored into the active document too.
  void SetMirrorMode(TBrushToolMirrorMode Value);

  // "Brush.Mode" and "Brush.Mirror" by value name; a key that is missing or names no
  // value leaves the setting.
  void LoadFromSession(const TSessionValues& Values);
  void SaveToSession(TSessionValues& Values) const;
  bool LoadFromActiveDocument();
  bool LoadFromDocument(int32_t DocumentID);
  void SaveToActiveDocument();
  // A document without a stored mirror gets its centre (Width div 2, Height div 2).
  void SaveToDocument(int32_t DocumentID);

 private:
  TBrushToolPaintMode FPaintMode = TBrushToolPaintMode::Freehand;
  TBrushToolMirrorMode FMirrorMode = TBrushToolMirrorMode::Off;
  std::shared_ptr<IDocuments> FDocuments;
};

}  // namespace velvorin
