#pragma once
// Mirror painting's axes over the active document's view, in the mirror colour of the
// preferences, kept in step with the brush tool's mirror mode and the document's
// mirror centre. Main thread.
#include <memory>

#include "tessel/ColorTypes.h"
#include "tools/Overlay.h"
#include "tools/interfaces/BrushTool.h"
#include "tools/painting/Preferences.h"
#include "workspace/interfaces/Documents.h"

namespace velvorin {

class TBrushToolSettings;

// The painting preferences with the brush's mirror colour.
class TBrushToolPreferences : public TPaintingToolPreferences {
 public:
  using TPaintingToolPreferences::TPaintingToolPreferences;
  // A MirrorColor that is not six hexadecimal digits gives the default colour.
  void Load() override;
  TColorRGB8 MirrorColor() const { return FMirrorColor; }

 private:
  TColorRGB8 FMirrorColor{0, 0, 0};
};

// The default mirror colour, R $90, G $CC, B $36.
inline constexpr TColorRGB8 DefaultMirrorColor{0x36, 0xCC, 0x90};

class TBrushToolMirrorOverlay : public TBaseToolOverlay {
 public:
  explicit TBrushToolMirrorOverlay(TTesselOverlayCollection* Collection) : TBaseToolOverlay(Collection) {
    FRotateWithViewer = true;
  }
  TTesselOverlayClass ClassType() const override { return &OverlayClass<TBrushToolMirrorOverlay>; }

  void Initialize(TBrushToolMirrorMode Mode, const TPoint& Center, const TColorRGBA8& Color);
  void SetCenter(const TPoint& Value);
  void SetColor(const TColorRGBA8& Value) { FColor = Value; }
  void Clear();
  void Repaint();
  void Paint(TTesselCustomImage* Image, const TRect& ClipRect) override;
  TBrushToolMirrorMode Mode() const { return FMode; }
  const TPoint& Center() const { return FCenter; }
  const TColorRGBA8& Color() const { return FColor; }

 private:
  void RepaintImage(const TRect& R);

  TBrushToolMirrorMode FMode = TBrushToolMirrorMode::Off;
  TPoint FCenter;
  TColorRGBA8 FColor{0, 0, 0, 0};
};

class TBrushToolMirror {
 public:
  TBrushToolMirror(std::shared_ptr<IDocuments> Documents, TBrushToolSettings* Settings,
                   TBrushToolPreferences* Preferences)
      : FDocuments(std::move(Documents)), FSettings(Settings), FPreferences(Preferences) {}
  ~TBrushToolMirror();

  void Activate();
  void Activate(int32_t DocumentID);
  void Deactivate();
  void Invalidate() { Invalidate(FDocumentID); }
  void Invalidate(int32_t DocumentID);
  // The mirror colour changed.
  void Update();
  void Update(const TPoint& Center);
  TBrushToolMirrorOverlay* Overlay() const { return FOverlay; }

 private:
  void CreateOverlay(int32_t DocumentID, bool Repaint);
  void RemoveOverlay(bool Clear);

  TBrushToolMirrorOverlay* FOverlay = nullptr;
  int32_t FDocumentID = -1;
  std::shared_ptr<IDocuments> FDocuments;
  TBrushToolSettings* FSettings;
  TBrushToolPreferences* FPreferences;
};

}  // namespace velvorin
