/*
 * Maps the four indexed colours of the grid settings to their fields, for reading and writing.
 */
#include "tessel/Grid.h"

namespace velvorin {

// Any index other than 1, 2 or 3 reads the grid colour, so a read never fails.
const TColorRGB8& TTesselGrid::Color(int Index) const {
  switch (Index) {
    case 1: return FGuidesColor;
    case 2: return FPerspectiveHColor;
    case 3: return FPerspectiveVColor;
    default: return FGridColor;
  }
}

// Unlike Color, an unknown index here writes nothing.
void TTesselGrid::SetColor(int Index, const TColorRGB8& Value) {
  switch (Index) {
    case 0: FGridColor = Value; break;
    case 1: FGuidesColor = Value; break;
    case 2: FPerspectiveHColor = Value; break;
    case 3: FPerspectiveVColor = Value; break;
    default: break;
  }
}

}  // namespace velvorin
