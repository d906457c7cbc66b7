#pragma once
// The hairy brush: a set of bristles laid out in the brush shape at the stroke start;
// every dab after the first draws each bristle's line from where it was at the previous
// dab, stamping its small mask at one-pixel steps, each bristle with a paint well of
// its own (resaturation from the canvas under the stroke start, bleed from the canvas
// under it). It paints into a local copy of the dab area and writes it back itself.
#include <array>

#include "paintcore/MergeKernels.h"
#include "paintcore/brushtype/HairyBrushBristles.h"
#include "paintcore/brushtype/Stroke.h"

namespace velvorin {

class TPaintCoreUndo;
class TPaintCoreColors;
class TPaintCoreImpasto;

enum class TPaintCoreHairyBrushBufferSource : uint8_t { Pixel, Impasto };

// A copy of one area of the stroke's layer (pixels or impasto) and of the selection
// over it; the destructor writes the area back.
class TPaintCoreHairyBrushBuffer {
 public:
  TPaintCoreHairyBrushBuffer(TPaintCorePaintData* PaintData, const TRect& Area,
                             TPaintCoreHairyBrushBufferSource Source);
  virtual ~TPaintCoreHairyBrushBuffer();
  TPaintCoreHairyBrushBuffer(const TPaintCoreHairyBrushBuffer&) = delete;
  TPaintCoreHairyBrushBuffer& operator=(const TPaintCoreHairyBrushBuffer&) = delete;

  const TPaintCoreBuffer& LayerData() const { return FLayerData; }
  const TRect& LayerArea() const { return FLayerArea; }

 protected:
  TPaintCorePaintData* FPaintData;
  TRect FLayerArea;
  TPaintCoreHairyBrushBufferSource FSource;
  TPaintCoreHairyBrushCache FCache;
  TPaintCoreBrushMaskValue FBrushMaskValue;
  TPaintCoreBuffer FLayerData;
  TPaintCoreBuffer FSelectionData;

 private:
  TTesselBitmap* SourceBitmap() const;
};

class TPaintCoreHairyBrushRenderer : public TPaintCoreHairyBrushBuffer {
 public:
  TPaintCoreHairyBrushRenderer(TPaintCorePaintData* PaintData, const TRect& Area,
                               TPaintCoreHairyBrushBufferSource Source);

  void SetResaturationBleed(bool Value) { FResaturationBleed = Value; }
  void DrawBristles(TPaintCoreHairyBrushBristles& Bristles, const TPaintCoreColors& Colors,
                    const TPaintCoreImpasto& Impasto, const TPaintCoreFloatPoint& StartPos,
                    const TPaintCoreFloatPoint& StopPos, float StartScale, float StopScale);

 private:
  // The plain merges of the base set run inline (the same arithmetic as the kernels);
  // impasto layers take the relief path, any other merge goes through FMerge.
  enum class TInlineMerge : uint8_t { None, RGB8, RGBA8, RGB16, RGBA16, Impasto };
  using TStampProc = void (TPaintCoreHairyBrushRenderer::*)(const TPaintCoreHairyBrushBristleItem&,
                                                            const TPaintCoreBuffer&, int32_t, int32_t);

  void DrawBristle(TPaintCoreHairyBrushBristleItem& Bristle, float X0, float Y0, float X1, float Y1);
  void UpdateWell(TPaintCoreHairyBrushBristleItem& Bristle, int32_t PX, int32_t PY, int32_t ResaturationStep);
  TColorRGBA16 CanvasAt(int32_t X, int32_t Y) const;
  const TPaintCoreBuffer& GetBristleMask(const TPaintCoreHairyBrushBristleItem& Bristle, float X, float Y);
  // The stamp for the selection reader and merge of this area, chosen once per area.
  TStampProc ChooseStamp() const;
  template <TPaintCoreMaskValueKind Kind>
  TStampProc ChooseStampFor() const;
  template <TPaintCoreMaskValueKind Kind, TInlineMerge Merge>
  void Stamp(const TPaintCoreHairyBrushBristleItem& Bristle, const TPaintCoreBuffer& Mask, int32_t PX, int32_t PY);
  void DrawImpastoNormal(int32_t MX, int32_t MY, uint8_t* Pixel, const TPaintCoreBuffer& Mask, uint32_t V);

  bool FResaturationBleed = true;
  int32_t FImpastoInvertValue = 1;
  const TPaintCoreColors* FColors = nullptr;
  const TPaintCoreImpasto* FImpasto = nullptr;
  const TPaintCoreBrushSettings* FSettings = nullptr;
  const TPaintCoreMergeKernels* FBase = nullptr;
  TPixelCombineEvent FMerge = nullptr;
  TInlineMerge FInlineMerge = TInlineMerge::None;
  TStampProc FStamp = nullptr;
  bool FAntiAlias = false;
  uint16_t FBleedWeight = 0;
  uint32_t FOpacity = 0;
  uint32_t FDepth = 0;
};

class TPaintCoreBrushTypeHairyBrush : public TPaintCoreBrushTypeStroke {
 public:
  explicit TPaintCoreBrushTypeHairyBrush(TPaintCoreRegistry* Registry);

  TPaintCoreType GetID() const override { return PaintCoreTypeID::HairyBrush; }
  TPaintCoreFeatures GetFeatures() const override;
  TPaintcoreImpastoMaskSetup GetImpastoMaskSetup() override;
  void RenderPoint() override;
  void PaintStart(TPaintCorePaintData* PaintData, const TPaintCorePaintInput& StartPoint) override;
  void PaintReady() override;
  std::unique_ptr<TPaintCoreBrushData> BuildBrushData(const TPaintCorePaintSettings& Settings, bool Preview) override;

  const TPaintCoreHairyBrushCachedBristles& Bristles() const { return FBristles; }
  // The area (layer pixels) the segment of mirror pass Axis may touch.
  TRect GetDabArea(int Axis) const;

 private:
  void BuildBristles(const TPaintCorePaintData& PaintData);
  void DrawSegment(const TRect& Area, int Axis);

  TPaintCoreUndo* FUndo = nullptr;
  TPaintCoreHairyBrushCachedBristles FBristles;
  bool FFirstPoint = true;
  std::array<TPaintCorePaintPoint, 4> FPreviousPoints{};
  float FCurrentScale = 1;
  float FPreviousScale = 1;
};

}  // namespace velvorin
