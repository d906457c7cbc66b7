/*
 * Registers every Impasto16-source cell: Raw and Blend onto both relief depths through the shared
 * relief steps, and Merge lighting onto four colour formats.
 */
#include "tessel/CompositeImpasto16.h"

#include "tessel/CompositeImpasto8.h"

namespace velvorin {

void RegisterCompositeImpasto16(TCompositeTables& Tables) {
  using F = TTesselColorFormat;
  SetReliefCells<TColorImp16, TColorImp16>(Tables, F::Impasto16, F::Impasto16);
  // Channels and opacity are converted from the 32768 scale to 255 before the blend.
  SetReliefCells<TColorImp16, TColorImp8>(Tables, F::Impasto16, F::Impasto8);
  SetMergeCell<TColorImp16, TColorRGB8>(Tables, F::Impasto16, F::RGB8);
  SetMergeCell<TColorImp16, TColorRGBA8>(Tables, F::Impasto16, F::RGBA8);
  SetMergeCell<TColorImp16, TColorRGB16>(Tables, F::Impasto16, F::RGB16);
  SetMergeCell<TColorImp16, TColorRGBA16>(Tables, F::Impasto16, F::RGBA16);
}

}  // namespace velvorin
