#pragma once
// The visual-aid settings of an engine document: which aids are shown, the square
// grid, guide colours and lock, and the two-point perspective grid. Plain settings
// without notifications; the grid and guides overlay reads them.
#include <cstdint>

#include "tessel/ColorTypes.h"
#include "tessel/Types.h"

namespace velvorin {

enum class TTesselGridElement : uint8_t { Grid, Guides, Perspective, HPerspective, VPerspective, EPerspective };
using TTesselGridElements = uint8_t;  // bit n = element n

constexpr TTesselGridElements GridElementBit(TTesselGridElement E) {
  return static_cast<TTesselGridElements>(1u << static_cast<unsigned>(E));
}

class TTesselGrid {
 public:
  TTesselGridElements Elements() const { return FElements; }
  void SetElements(TTesselGridElements Value) {
    if (Value != FElements) FElements = Value;
  }
  bool Has(TTesselGridElement E) const { return (FElements & GridElementBit(E)) != 0; }
  int32_t GridSize() const { return FGridSize; }
  void SetGridSize(int32_t Value) {
    if (Value != FGridSize) FGridSize = Value;
  }
  // Index 0 GridColor, 1 GuidesColor, 2 PerspectiveHColor, 3 PerspectiveVColor.
  const TColorRGB8& Color(int Index) const;
  void SetColor(int Index, const TColorRGB8& Value);
  const TColorRGB8& GridColor() const { return FGridColor; }
  void SetGridColor(const TColorRGB8& Value) { SetColor(0, Value); }
  const TColorRGB8& GuidesColor() const { return FGuidesColor; }
  void SetGuidesColor(const TColorRGB8& Value) { SetColor(1, Value); }
  const TColorRGB8& PerspectiveHColor() const { return FPerspectiveHColor; }
  void SetPerspectiveHColor(const TColorRGB8& Value) { SetColor(2, Value); }
  const TColorRGB8& PerspectiveVColor() const { return FPerspectiveVColor; }
  void SetPerspectiveVColor(const TColorRGB8& Value) { SetColor(3, Value); }
  bool GuidesLocked() const { return FGuidesLocked; }
  void SetGuidesLocked(bool Value) { FGuidesLocked = Value; }
  const TPoint& PerspectivePoint1() const { return FPerspectivePoint1; }
  void SetPerspectivePoint1(const TPoint& Value) { FPerspectivePoint1 = Value; }
  const TPoint& PerspectivePoint2() const { return FPerspectivePoint2; }
  void SetPerspectivePoint2(const TPoint& Value) { FPerspectivePoint2 = Value; }
  int32_t PerspectiveSpacing() const { return FPerspectiveSpacing; }
  // Spacings below 10 are stored as 10.
  void SetPerspectiveSpacing(int32_t Value) { FPerspectiveSpacing = Value < 10 ? 10 : Value; }

 private:
  TTesselGridElements FElements = 0;
  int32_t FGridSize = 15;
  TColorRGB8 FGridColor{127, 127, 127};
  TColorRGB8 FGuidesColor{255, 0, 0};  // B, G, R: blue
  bool FGuidesLocked = false;
  TPoint FPerspectivePoint1{100, 100};
  TPoint FPerspectivePoint2{255, 255};
  int32_t FPerspectiveSpacing = 100;
  TColorRGB8 FPerspectiveHColor{191, 191, 191};
  TColorRGB8 FPerspectiveVColor{127, 127, 127};
};

}  // namespace velvorin
