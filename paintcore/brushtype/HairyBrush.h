#pragma once
// The hairy brush: a set of bristles laid out in the brush shape at the stroke start;
// every dab after the first draws each bristle's line from where it was at the previous
// dab, stamping its small mask at one-pixel steps, each bristle with a paint well of
// its own (resaturation from the canvas under the stroke start, bleed from the canvas
// under it). It paints into a local copy of the dab area and writes it back itself.
#include <array>
#include <vector>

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

// One bristle stamp as its walk left it, small because a wide stroke makes millions: its
// centre in the area, the mask it used (an index into the area's mask table) and the
// well's colour then.
struct TPaintCoreHairyBrushStamp {
  int16_t PX, PY;
  uint32_t Mask;
  TColorRGB16 Color;
  TColorGray16 Alpha;
};
// The stamps of one area sorted into row bands, and the shifted masks they name; kept by
// the brush from area to area so its storage is reused.
struct TPaintCoreHairyBrushStampBands {
  std::vector<TPaintCoreBuffer> Masks;
  std::vector<std::vector<TPaintCoreHairyBrushStamp>> Bands;
};

class TPaintCoreHairyBrushRenderer : public TPaintCoreHairyBrushBuffer {
 public:
  TPaintCoreHairyBrushRenderer(TPaintCorePaintData* PaintData, const TRect& Area,
                               TPaintCoreHairyBrushBufferSource Source);
  ~TPaintCoreHairyBrushRenderer() override;

  void SetResaturationBleed(bool Value) { FResaturationBleed = Value; }
  // Storage for the stamps of one area, kept by the caller from area to area.
  void SetStampStore(TPaintCoreHairyBrushStampBands* Store) { FStampStore = Store; }
  void DrawBristles(TPaintCoreHairyBrushBristles& Bristles, const TPaintCoreColors& Colors,
                    const TPaintCoreImpasto& Impasto, const TPaintCoreFloatPoint& StartPos,
                    const TPaintCoreFloatPoint& StopPos, float StartScale, float StopScale);

 private:
  // The plain merges of the base set run inline (the same arithmetic as the kernels);
  // impasto layers take the relief path, any other merge goes through FMerge.
  enum class TInlineMerge : uint8_t { None, RGB8, RGBA8, RGB16, RGBA16, Impasto };
  using TStampProc = void (TPaintCoreHairyBrushRenderer::*)(const TPaintCoreBuffer&, int32_t, int32_t, TColorRGB16,
                                                            uint32_t, int32_t, int32_t);
  // A mask and, while stamps wait, its index in the area's mask table.
  struct TMaskRef {
    const TPaintCoreBuffer* Buffer;
    uint32_t Id;
  };

  void DrawBristle(TPaintCoreHairyBrushBristleItem& Bristle, uint32_t PlainMaskId, float X0, float Y0, float X1,
                   float Y1);
  // Whether the bristles' walks read no canvas, so their stamps may be laid later.
  bool StampsMayWait() const;
  void StartWaiting(const TPaintCoreHairyBrushBristles& Bristles);
  void Wait(const TMaskRef& Mask, int32_t PX, int32_t PY, const TPaintCoreHairyBrushBristleItem& Bristle);
  void StampInBands();
  void UpdateWell(TPaintCoreHairyBrushBristleItem& Bristle, int32_t PX, int32_t PY, int32_t ResaturationStep);
  TColorRGBA16 CanvasAt(int32_t X, int32_t Y) const;
  TMaskRef GetBristleMask(const TPaintCoreHairyBrushBristleItem& Bristle, uint32_t PlainMaskId, float X, float Y);
  // The stamp for the selection reader and merge of this area, chosen once per area.
  TStampProc ChooseStamp() const;
  template <TPaintCoreMaskValueKind Kind>
  TStampProc ChooseStampFor() const;
  // Lays Mask centred on (PX, PY) over the area's rows [RowFrom, RowTo).
  template <TPaintCoreMaskValueKind Kind, TInlineMerge Merge>
  void Stamp(const TPaintCoreBuffer& Mask, int32_t PX, int32_t PY, TColorRGB16 Color, uint32_t Alpha, int32_t RowFrom,
             int32_t RowTo);
  void DrawImpastoNormal(int32_t MX, int32_t MY, uint8_t* Pixel, const TPaintCoreBuffer& Mask, uint32_t V);

  bool FResaturationBleed = true;
  TPaintCoreHairyBrushStampBands* FStampStore = nullptr;
  int32_t FImpastoInvertValue = 1;
  const TPaintCoreColors* FColors = nullptr;
  const TPaintCoreImpasto* FImpasto = nullptr;
  const TPaintCoreBrushSettings* FSettings = nullptr;
  const TPaintCoreMergeKernels* FBase = nullptr;
  TPixelCombineEvent FMerge = nullptr;
  TInlineMerge FInlineMerge = TInlineMerge::None;
  TStampProc FStamp = nullptr;
  // Where the walks collect their stamps while they read no canvas; null: stamp at once.
  TPaintCoreHairyBrushStampBands* FWaiting = nullptr;
  const TPaintCoreHairyBrushBristles* FWaitingBristles = nullptr;
  // The mask table index of each shifted-mask cache entry while stamps wait.
  std::array<std::array<uint32_t, 26>, 26> FEntryIds{};
  // Cache entries replaced while stamps wait for them.
  std::vector<TPaintCoreBuffer> FRetiredMasks;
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
  void PaintStop() override;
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
  TPaintCoreHairyBrushStampBands FStamps;
  float FCurrentScale = 1;
  float FPreviousScale = 1;
};

}  // namespace velvorin
