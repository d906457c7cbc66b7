#pragma once
// The contract of every brush type: the tip's shape and where dabs fall.
#include <cstdint>
#include <memory>

#include "paintcore/BrushData.h"
#include "paintcore/ImpastoMaskSetup.h"
#include "paintcore/PaintPoint.h"
#include "paintcore/PaintSettings.h"

namespace velvorin {

class TPaintCoreRegistry;
class TPaintCorePaintData;

class TPaintCoreBrushType {
 public:
  explicit TPaintCoreBrushType(TPaintCoreRegistry* Registry) : FRegistry(Registry) {}
  virtual ~TPaintCoreBrushType() = default;
  TPaintCoreBrushType(const TPaintCoreBrushType&) = delete;
  TPaintCoreBrushType& operator=(const TPaintCoreBrushType&) = delete;

  virtual TPaintCoreType GetID() const = 0;
  virtual TPaintCoreQuality GetQuality() const { return TPaintCoreQuality::Linear; }
  virtual TPaintCoreFeatures GetFeatures() const = 0;
  virtual TPaintcoreImpastoMaskSetup GetImpastoMaskSetup() { return {}; }
  // Prepares the working settings for the dab at the current point; False: no dab.
  virtual bool PreparePoint() { return true; }
  virtual void RenderPoint() {}
  void ProcessPoint(const TPaintCorePaintPoint& Point);
  virtual void PaintStart(TPaintCorePaintData* PaintData, const TPaintCorePaintInput& StartPoint);
  virtual void PaintReady() {}
  virtual void PaintTo(const TPaintCorePaintInput& Point);
  virtual void PaintTo(const TPaintCorePaintInput& StartPoint, const TPaintCorePaintInput& StopPoint);
  virtual void PaintStop() { FPaintData = nullptr; }
  // The prepared tip for Settings; the caller owns the result.
  virtual std::unique_ptr<TPaintCoreBrushData> BuildBrushData(const TPaintCorePaintSettings& Settings, bool Preview);
  // True when BuildBrushData reads nothing of its settings but the brush settings, so a
  // tip built once serves every stroke with the same brush settings.
  virtual bool TipFollowsBrushSettings() const { return true; }

  TPaintCoreType ID() const { return GetID(); }
  TPaintCoreFeatures Features() const { return GetFeatures(); }
  TPaintCoreQuality Quality() const { return GetQuality(); }
  uint32_t PaintCounter() const { return FPaintCounter; }
  const TPaintCorePaintPoint& CurrentPaintPoint() const { return FCurrentPaintPoint; }

 protected:
  TPaintCoreRegistry* FRegistry;
  TPaintCorePaintData* FPaintData = nullptr;
  TPaintCorePaintPoint FCurrentPaintPoint;
  uint32_t FPaintCounter = 0;
};

using TPaintCoreBrushTypeFactory = std::unique_ptr<TPaintCoreBrushType> (*)(TPaintCoreRegistry* Registry);

template <class T>
std::unique_ptr<TPaintCoreBrushType> MakeBrushType(TPaintCoreRegistry* Registry) {
  return std::make_unique<T>(Registry);
}

}  // namespace velvorin
