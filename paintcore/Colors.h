#pragma once
// The colour of each paint point: foreground, colour variation, clone colouring, and
// the colour wells (resaturation, bleed, dryout) that change it along the stroke.
#include <array>
#include <cstdint>
#include <vector>

#include "paintcore/BrushSettings.h"
#include "paintcore/PaintPoint.h"
#include "paintcore/PaintSession.h"
#include "paintcore/Random.h"
#include "tessel/ColorTypes.h"

namespace velvorin {

class TPaintCoreRegistry;
class TPaintCoreClone;
class TPaintCorePaintData;

struct TPaintCoreGammaTable {
  std::array<uint16_t, 32769> Values{};
  static TPaintCoreGammaTable Create(float Gamma);
};

class TPaintCoreColorTable {
 public:
  void Clear() { FItems.clear(); }
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TColorRGB16 GetItem(int32_t Index) const;
  void BuildRGB(const TColorRGB16& Color, const TPaintCoreBrushSettings& Settings);
  // Color.H in degrees 0..360.
  void BuildHSL(const TColorHSL& Color, const TPaintCoreBrushSettings& Settings);
  void BuildColors(const std::vector<TColorRGB16>& Colors);

 private:
  std::vector<TColorRGB16> FItems;
};

// The colour under document point (X, Y) for colour pick-up.
TColorRGBA16 PickColor(const TPaintCorePaintData& PaintData, int32_t X, int32_t Y);

class TPaintCoreColors {
 public:
  explicit TPaintCoreColors(TPaintCoreRegistry* Registry) : FRegistry(Registry) {}
  void Initialize();
  void Setup(const TPaintCorePaintSession& PaintSession, const TPaintCorePaintPoint& StartPoint);
  void Update(const TPaintCorePaintPoint& CurrentPoint);

  const TColorRGB16& Color() const { return FColor; }
  const TColorRGB16& ForegroundColor() const { return FForegroundColor; }
  const TColorRGB16& BackgroundColor() const { return FBackgroundColor; }
  const TPaintCoreColorTable& ColorTable() const { return FColorTable; }
  // The wells' curves, for brush types that keep wells of their own (per bristle).
  const TPaintCoreGammaTable& ResaturationGammaTable() const { return FResaturationGammaTable; }
  const TPaintCoreGammaTable& BleedGammaTable() const { return FBleedGammaTable; }

 private:
  void SetupResaturation(const TPaintCorePaintPoint& StartPoint);
  void SetupBleed();
  void SetupDryout();
  void UpdateResaturation();
  void UpdateBleed(const TPaintCorePaintPoint& CurrentPoint);
  void UpdateDryout();
  void BuildVariation();

  TPaintCoreRegistry* FRegistry;
  TPaintCoreClone* FClone = nullptr;
  TPaintCoreColorTable FColorTable;
  TPaintCoreRandom FColorTableRandom;
  TPaintCorePaintSession FPaintSession;
  TPaintCoreBrushSettings* FBrushSettings = nullptr;
  TColorRGB16 FForegroundColor{0, 0, 0};
  TColorRGB16 FBackgroundColor{0, 0, 0};
  TColorRGB16 FColor{0, 0, 0};
  // Resaturation well.
  bool FResatEnabled = false;
  int32_t FResaturationCounter = 0;
  TPaintCoreGammaTable FResaturationGammaTable;
  TColorRGBA16 FResaturationColor{0, 0, 0, 0};
  // Bleed well.
  bool FBleedEnabled = false;
  bool FBleedColorValid = false;
  TColorRGB16 FBleedColor{0, 0, 0};
  TPaintCoreGammaTable FBleedGammaTable;
  // Dryout.
  bool FDryoutApply = false;
  float FDryoutValue = 1;
  float FDryoutStep = 0;
};

}  // namespace velvorin
