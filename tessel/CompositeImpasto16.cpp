#include "tessel/CompositeImpasto16.h"

#include "tessel/CompositeImpasto8.h"

namespace velvorin {

namespace {

using F = TTesselColorFormat;
using BM = TTesselBlendMode;

struct TRawImp16 {
  static void Combine(const TColorImp16& S, TColorImp16& D, uint16_t) { D = S; }
};

struct TBlendImp16 {
  static void Combine(const TColorImp16& S, TColorImp16& D, uint16_t M) {
    TReliefChannels d = ReliefOf(D);
    BlendRelief<32768>(ReliefOf(S), M, d);
    D = ToImp16(d);
  }
};

struct TRawImp16To8 {
  static void Combine(const TColorImp16& S, TColorImp8& D, uint16_t) {
    D = TColorImp8{static_cast<uint8_t>(Narrow16(S.X)), static_cast<uint8_t>(Narrow16(S.Y)),
                   static_cast<uint8_t>(Narrow16(S.M))};
  }
};

struct TBlendImp16To8 {
  static void Combine(const TColorImp16& S, TColorImp8& D, uint16_t M) {
    TReliefChannels d = ReliefOf(D);
    BlendRelief<255>({Narrow16(S.X), Narrow16(S.Y), Narrow16(S.M)}, Narrow16(M), d);
    D = ToImp8(d);
  }
};

}  // namespace

void RegisterCompositeImpasto16(TCompositeTables& Tables) {
  SetReliefCell<TColorImp16, TColorImp16, TRawImp16>(Tables, F::Impasto16, F::Impasto16, BM::Raw);
  SetReliefCell<TColorImp16, TColorImp16, TBlendImp16>(Tables, F::Impasto16, F::Impasto16,
                                                       BM::Blend);
  SetReliefCell<TColorImp16, TColorImp8, TRawImp16To8>(Tables, F::Impasto16, F::Impasto8, BM::Raw);
  SetReliefCell<TColorImp16, TColorImp8, TBlendImp16To8>(Tables, F::Impasto16, F::Impasto8,
                                                         BM::Blend);
  SetMergeCell<TColorImp16, TColorRGB8>(Tables, F::Impasto16, F::RGB8);
  SetMergeCell<TColorImp16, TColorRGBA8>(Tables, F::Impasto16, F::RGBA8);
  SetMergeCell<TColorImp16, TColorRGB16>(Tables, F::Impasto16, F::RGB16);
  SetMergeCell<TColorImp16, TColorRGBA16>(Tables, F::Impasto16, F::RGBA16);
}

}  // namespace velvorin
