#pragma once
// "Warping": pushes the layer's own pixels around instead of painting colour. Each
// mirror copy of a stroke keeps a displacement field over the whole layer; every dab
// adds the brush's displacement where the mask covers it, then re-renders the dab
// rectangle by sampling the layer as it was before the stroke through the field, so
// the stroke never samples pixels it has already warped.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "paintcore/brushmethod/Base.h"
#include "paintcore/brushmethod/Transformation.h"
#include "paintcore/brushmethod/VectorMap.h"

namespace velvorin {

class TTesselTileManager;

// Changes the polar position (Radius on the -1..1 square of the mask, Angle in
// radians) of a sampling point with the category's strength.
using TPaintCoreWarpAdjustProc = void (*)(float& Radius, float& Angle, float Strength);

class TPaintCoreBrushMethodWarp : public TPaintCoreBrushMethodBase {
 public:
  static constexpr int AxisCount = 4;
  using TPaintCoreWarpRemapper = std::array<std::unique_ptr<TPaintCoreWarpTransformation>, AxisCount>;
  using TPaintCoreWarpChangedMap = std::array<std::unique_ptr<TPaintCoreVectorMap>, AxisCount>;
  using TPaintCoreWarpPosition = std::array<TPoint, AxisCount>;

  explicit TPaintCoreBrushMethodWarp(TPaintCoreRegistry* Registry);
  ~TPaintCoreBrushMethodWarp() override;

  TPaintCoreMethod GetID() const override { return PaintCoreMethodID::Warp; }
  TPaintcoreImpastoMaskSetup GetImpastoMaskSetup() override;
  TPaintCoreFeatures GetFeatures(TPaintCoreFeatures Default, TPaintCoreCategory Category) const override;
  void PaintReady() override;
  void PaintStop() override;
  // Nothing of a stroke's fields survives into the next stroke.
  void ResetMaps();

  void PaintWarp(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);
  void PaintZoomIn(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);
  void PaintZoomOut(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);
  void PaintTwirlCW(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);
  void PaintTwirlCCW(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);
  // Warps the impasto for a depth-only brush; never adds depth of its own.
  bool SetupImpastoMask(const TPaintCoreBuffer& Mask, TPaintCoreBuffer& NormalMap, TPaintCoreRendererContext& Context);
  // One dab of one mirror axis; a null Adjust drags the pixels along the movement.
  void WarpDab(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context, TPaintCoreWarpAdjustProc Adjust,
               float Strength);

  // The stroke's state, for inspection.
  TPaintCoreWarpTransformation* Remapper(int Axis) const { return FRemapper[size_t(Axis)].get(); }
  TPaintCoreVectorMap* ChangedMap(int Axis) const { return FChangedMap[size_t(Axis)].get(); }
  const TPaintCoreVectorMap& BrushMap() const { return *FBrushMap; }
  const TPoint& Delta() const { return FDelta; }

 protected:
  void RegisterCategories() override;

 private:
  // A destination pixel of the dab with its source position in 1/256 pixel.
  struct TSample {
    int32_t Column;
    int32_t Row;
    int32_t SX256;
    int32_t SY256;
  };

  void StartAxis(int A, const TPaintCoreBuffer& Mask, const TPaintCoreRendererContext& Context);
  // The cells of the mask's Window (mask pixels: the part of the dab inside the layer).
  void BuildBrushMap(const TPaintCoreBuffer& Mask, const TRect& Window, TPaintCoreWarpAdjustProc Adjust,
                     float Strength);
  // The displacement in mask pixels of every mask cell at full weight, for the radial
  // categories; kept while mask size, adjust procedure and strength stay the same.
  void UpdateGeometry(int32_t Width, int32_t Height, TPaintCoreWarpAdjustProc Adjust, float Strength);
  void UpdateDelta(int A, const TPoint& Position, bool Drag);
  void ComputeDisplacements(int A, const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);
  void CommitDisplacements(int A, const TRect& Bounds);
  // Resamples Target from the pre-stroke pixels of Layer, read from the undo capture
  // (Captured: its pixel or impasto tiles) after the area read is captured.
  void Resample(TPaintCoreWarpTransformation& Remapper, const TTesselBitmap* Layer,
                TTesselTileManager* (TPaintCoreUndo::*Captured)() const, TPaintCoreBuffer& Target,
                const TRect& Bounds);
  float GrainStrength() const;

  // One cell per mask pixel of the dab's part inside the layer.
  std::unique_ptr<TPaintCoreVectorMap> FBrushMap;
  TPaintCoreWarpRemapper FRemapper;
  TPaintCoreWarpChangedMap FChangedMap;
  TPaintCoreWarpPosition FLastPos{};
  TPaintCoreWarpPosition FLastDelta{};
  TPoint FDelta;
  TPaintCoreFixedPoint FDeltaFixed;
  // Reused dab after dab, so resampling allocates only when a dab grows.
  std::vector<TSample> FSamples;
  std::vector<uint8_t> FSourceStore;
  struct TGeometry {
    int32_t Width = 0;
    int32_t Height = 0;
    TPaintCoreWarpAdjustProc Adjust = nullptr;
    float Strength = 0;
    std::vector<TPaintCoreFloatPoint> Offsets;
  } FGeometry;
};

// The adjust procedures of the four radial categories.
void WarpZoomIn(float& Radius, float& Angle, float Strength);
void WarpZoomOut(float& Radius, float& Angle, float Strength);
void WarpTwirlCW(float& Radius, float& Angle, float Strength);
void WarpTwirlCCW(float& Radius, float& Angle, float Strength);

}  // namespace velvorin
