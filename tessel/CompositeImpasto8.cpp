#include "tessel/CompositeImpasto8.h"

namespace velvorin {

namespace {

using F = TTesselColorFormat;
using BM = TTesselBlendMode;

// The relief packed into an RGBA8 buffer: B = X, G = Y, R = M, A = 0.
struct TRawImp8ToRGBA8 {
  static void Combine(const TColorImp8& S, TColorRGBA8& D, uint16_t) {
    D = TColorRGBA8{S.X, S.Y, S.M, 0};
  }
};

// The relief blend with B, G in the places of X, Y and R as the coverage; A = 0
// afterwards on every pixel, also where the blend changed nothing.
struct TBlendImp8ToRGBA8 {
  static void Combine(const TColorImp8& S, TColorRGBA8& D, uint16_t M) {
    TReliefChannels d{D.B, D.G, D.R};
    BlendRelief<255>(ReliefOf(S), M, d);
    D = TColorRGBA8{static_cast<uint8_t>(d.X), static_cast<uint8_t>(d.Y), static_cast<uint8_t>(d.M), 0};
  }
};

}  // namespace

void RegisterCompositeImpasto8(TCompositeTables& Tables) {
  SetReliefCells<TColorImp8, TColorImp8>(Tables, F::Impasto8, F::Impasto8);
  SetReliefCells<TColorImp8, TColorImp16>(Tables, F::Impasto8, F::Impasto16);
  SetMergeCell<TColorImp8, TColorRGB8>(Tables, F::Impasto8, F::RGB8);
  SetMergeCell<TColorImp8, TColorRGBA8>(Tables, F::Impasto8, F::RGBA8);
  // Packing relief into RGBA8 is a whole-run operation only.
  Tables.SetLine(F::Impasto8, F::RGBA8, BM::Raw,
                 &CombineLineWith<TColorImp8, TColorRGBA8, TRawImp8ToRGBA8>);
  Tables.SetLine(F::Impasto8, F::RGBA8, BM::Blend,
                 &CombineLineWith<TColorImp8, TColorRGBA8, TBlendImp8ToRGBA8>);
}

}  // namespace velvorin
