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
// centre in the area, its mask (below the bristle count a bristle's own, above it one of
// the walk's shifted masks) and the well's colour then.
struct TPaintCoreHairyBrushStamp {
  int16_t PX, PY;
  uint32_t Mask;
  TColorRGB16 Color;
  TColorGray16 Alpha;
};

// One run of bristles walked on a thread of its own: its stamps sorted into the area's
// row bands, the shifted masks it made (their words one after another), and per shift
// slot the first and the last of them. Kept by the brush so the storage is reused.
struct TPaintCoreHairyBrushWalk {
  static constexpr int32_t Slots = 26 * 26;
  std::vector<std::vector<TPaintCoreHairyBrushStamp>> Bands;
  std::vector<uint16_t> Words;
  std::vector<size_t> Offsets;
  std::vector<TPaintCoreBuffer> Masks;
  std::array<int32_t, Slots> First{}, Last{};
};
using TPaintCoreHairyBrushWalks = std::vector<TPaintCoreHairyBrushWalk>;

class TPaintCoreHairyBrushRenderer : public TPaintCoreHairyBrushBuffer {
 public:
  TPaintCoreHairyBrushRenderer(TPaintCorePaintData* PaintData, const TRect& Area,
                               TPaintCoreHairyBrushBufferSource Source);

  void SetResaturationBleed(bool Value) { FResaturationBleed = Value; }
  // Storage for the walks of one area, kept by the caller from area to area.
  void SetWalkStore(TPaintCoreHairyBrushWalks* Store) { FWalks = Store; }
  void DrawBristles(TPaintCoreHairyBrushBristles& Bristles, const TPaintCoreColors& Colors,
                    const TPaintCoreImpasto& Impasto, const TPaintCoreFloatPoint& StartPos,
                    const TPaintCoreFloatPoint& StopPos, float StartScale, float StopScale);

 private:
  // The plain merges of the base set run inline (the same arithmetic as the kernels);
  // impasto layers take the relief path, any other merge goes through FMerge.
  enum class TInlineMerge : uint8_t { None, RGB8, RGBA8, RGB16, RGBA16, Impasto };
  using TStampProc = void (TPaintCoreHairyBrushRenderer::*)(const TPaintCoreBuffer&, int32_t, int32_t, TColorRGB16,
                                                            uint32_t, int32_t, int32_t);
  // Where bristle I's line runs in this area.
  struct TBristleLines {
    TPaintCoreFloatPoint StartPos, StopPos;
    float StartScale, StopScale;
    std::array<float, 4> Of(const TPaintCoreHairyBrushBristleItem& Bristle) const;
  };

  // Walks the bristle's line a pixel at a time, drawing from its well, and calls
  // Step(x, y, px, py) where it paints.
  template <class TStep>
  void WalkBristle(TPaintCoreHairyBrushBristleItem& Bristle, std::array<float, 4> Line, TStep&& Step);
  void DrawBristle(TPaintCoreHairyBrushBristleItem& Bristle, std::array<float, 4> Line);
  // Whether the bristles' walks read no canvas, so they may run side by side and their
  // stamps be laid afterwards.
  bool WalksMayRunApart() const;
  void DrawBristlesInBands(TPaintCoreHairyBrushBristles& Bristles, const TBristleLines& Lines);
  void WalkRun(TPaintCoreHairyBrushWalk& Walk, TPaintCoreHairyBrushBristles& Bristles, const TBristleLines& Lines,
               int32_t From, int32_t To);
  // The mask of a step of bristle Index's walk, as a stamp names it.
  uint32_t WalkMask(TPaintCoreHairyBrushWalk& Walk, const TPaintCoreHairyBrushBristleItem& Bristle, uint32_t Index,
                    uint32_t Own, float X, float Y);
  void LayBands(const TPaintCoreHairyBrushBristles& Bristles, size_t Walks);
  void UpdateWell(TPaintCoreHairyBrushBristleItem& Bristle, int32_t PX, int32_t PY, int32_t ResaturationStep);
  TColorRGBA16 CanvasAt(int32_t X, int32_t Y) const;
  const TPaintCoreBuffer& GetBristleMask(const TPaintCoreHairyBrushBristleItem& Bristle, float X, float Y);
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
  TPaintCoreHairyBrushWalks* FWalks = nullptr;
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
  TPaintCoreHairyBrushWalks FWalks;
  float FCurrentScale = 1;
  float FPreviousScale = 1;
};

}  // namespace velvorin
