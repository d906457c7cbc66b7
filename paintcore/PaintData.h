#pragma once
// The engine's working record of the stroke in progress: its copy of the caller's
// settings, the working brush settings the expressions rewrite per dab, the per-dab
// words, the stroke's features, paper, brush data, kernel set and target layer.
#include <cstdint>

#include "document/history/ItemHelper.h"  // RoundRect
#include "paintcore/BrushData.h"
#include "paintcore/MergeKernels.h"
#include "paintcore/PaintSettings.h"
#include "paintcore/PaperData.h"

namespace velvorin {

class TPixelLayer;

class TPaintCorePaintData {
 public:
  TPaintCorePaintData();
  ~TPaintCorePaintData();
  TPaintCorePaintData(const TPaintCorePaintData&) = delete;
  TPaintCorePaintData& operator=(const TPaintCorePaintData&) = delete;

  void Setup(const TPaintCorePaintSettings& Settings, TPaintCoreBrushData* BrushData, TPaintCoreQuality Quality,
             TPaintCoreFeatures Features);
  // Re-reads the document's active layer and its location.
  void Update();
  // Once per pen sample: the working settings and per-dab words start afresh.
  void UpdateForPainting();
  void Clear();
  void RepaintDocument(TPaintCorePaintSettingsRepaintAxis Axis, const TRect& Area) const;
  // Adds the impasto plane a depth brush needs and grows the layer when asked.
  void PrepareLayer();
  void ExtendLayer();

  TPaintCoreQuality Quality() const { return FQuality; }
  TPaintCorePaperData& PaperData() { return FPaperData; }
  const TPaintCorePaperData& PaperData() const { return FPaperData; }
  TPaintCoreBrushSettings& BrushSettings() { return FBrushSettings; }
  const TPaintCoreBrushSettings& BrushSettings() const { return FBrushSettings; }
  TPaintCoreBrushData* BrushData() const { return FBrushData; }
  // Who frees the stroke's brush data: the caller's is freed by Clear only with the
  // option ReleaseBrushData; data built for the stroke alone is freed by Clear whatever
  // the options say; the engine's kept tip outlives the stroke and is never freed here.
  enum class TBrushDataOwner : uint8_t { Caller, Stroke, Engine };
  void SetBrushDataOwner(TBrushDataOwner Value) { FBrushDataOwner = Value; }
  uint16_t Opacity() const { return FOpacity; }
  void SetOpacity(uint16_t Value) { FOpacity = Value; }
  uint16_t Grain() const { return FGrain; }
  void SetGrain(uint16_t Value) { FGrain = Value; }
  uint16_t Angle() const { return FAngle; }
  void SetAngle(uint16_t Value) { FAngle = Value; }
  uint16_t StrokeOpacity() const { return FStrokeOpacity; }
  void SetStrokeOpacity(uint16_t Value) { FStrokeOpacity = Value; }
  uint16_t ImageStampIndex() const { return FImageStampIndex; }
  void SetImageStampIndex(uint16_t Value) { FImageStampIndex = Value; }
  TPaintCoreFeatures Features() const { return FFeatures; }
  TPixelLayer* Layer() const { return FCacheLayer; }
  const TRect& LayerLocation() const { return FCacheLayerLocation; }
  // The merge kernels chosen for this stroke (never shared with another stroke or fill).
  const TPaintCoreMergeKernels& Kernels() const { return FKernels; }
  void SetKernels(const TPaintCoreMergeKernels& Value) { FKernels = Value; }
  // The stroke's own division table (built by the type or method that needs it).
  TPaintCoreDivisionTable& DivisionTable() { return FDivisionTable; }
  const TPaintCoreDivisionTable& DivisionTable() const { return FDivisionTable; }

  const TPaintCorePaintSettings& Settings() const { return FSettings; }
  TPaintCorePaintSettings& Settings() { return FSettings; }
  const TPaintCoreBrushSettings& OriginalBrushSettings() const { return FSettings.BrushSettings; }
  TDocumentData* Document() const { return FSettings.Document; }
  const std::string& UndoCaption() const { return FSettings.UndoCaption; }
  THistoryEntryKind UndoKind() const { return FSettings.UndoKind; }
  const TColorRGB8& ForegroundColor() const { return FSettings.ForegroundColor; }
  const TColorRGB8& BackgroundColor() const { return FSettings.BackgroundColor; }
  TDocumentData* CloneDocument() const { return FSettings.CloneDocument; }
  TPaintCoreMirrorMode MirrorMode() const { return FSettings.MirrorMode; }
  const TPoint& MirrorCenter() const { return FSettings.MirrorCenter; }
  bool TransparencyLocked() const;
  bool UndoEnabled() const { return FSettings.Options.Contains(TPaintCorePaintSettingsOption::Undo); }
  bool ExpandLayer() const { return FSettings.Options.Contains(TPaintCorePaintSettingsOption::ExpandLayer); }

 private:
  TPaintCorePaintSettings FSettings;
  TPaintCoreQuality FQuality = TPaintCoreQuality::Linear;
  TPaintCorePaperData FPaperData;
  TPaintCoreBrushSettings FBrushSettings;
  TPaintCoreBrushData* FBrushData = nullptr;
  TBrushDataOwner FBrushDataOwner = TBrushDataOwner::Caller;
  uint16_t FOpacity = 0;
  uint16_t FGrain = 0;
  uint16_t FAngle = 0;
  uint16_t FStrokeOpacity = 0;
  uint16_t FImageStampIndex = 0;
  TPaintCoreFeatures FFeatures;
  TPixelLayer* FCacheLayer = nullptr;
  TRect FCacheLayerLocation;
  TPaintCoreMergeKernels FKernels;
  TPaintCoreDivisionTable FDivisionTable;
};

// Round(Percent x 327.68), ties to even: a percentage on the 0..32768 scale.
uint16_t PercentTo16(int32_t Percent);

}  // namespace velvorin
