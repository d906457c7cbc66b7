#include "tessel/CompositeImpasto8.h"

namespace velvorin {

namespace {

using F = TTesselColorFormat;
using BM = TTesselBlendMode;

struct TRawImp8 {
  static void Combine(const TColorImp8& S, TColorImp8& D, uint16_t) { D = S; }
};

struct TBlendImp8 {
  static void Combine(const TColorImp8& S, TColorImp8& D, uint16_t M) {
    TReliefChannels d = ReliefOf(D);
    BlendRelief<255>(ReliefOf(S), M, d);
    D = ToImp8(d);
  }
};

struct TRawImp8To16 {
  static void Combine(const TColorImp8& S, TColorImp16& D, uint16_t) {
    D.X = static_cast<uint16_t>(Widen8(S.X));
    D.Y = static_cast<uint16_t>(Widen8(S.Y));
    D.M = static_cast<uint16_t>(Widen8(S.M));
  }
};

struct TBlendImp8To16 {
  static void Combine(const TColorImp8& S, TColorImp16& D, uint16_t M) {
    TReliefChannels d = ReliefOf(D);
    BlendRelief<32768>({Widen8(S.X), Widen8(S.Y), Widen8(S.M)}, Widen8(ClampOpacity<255>(M)), d);
    D = ToImp16(d);
  }
};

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
  SetReliefCell<TColorImp8, TColorImp8, TRawImp8>(Tables, F::Impasto8, F::Impasto8, BM::Raw);
  SetReliefCell<TColorImp8, TColorImp8, TBlendImp8>(Tables, F::Impasto8, F::Impasto8, BM::Blend);
  SetReliefCell<TColorImp8, TColorImp16, TRawImp8To16>(Tables, F::Impasto8, F::Impasto16, BM::Raw);
  SetReliefCell<TColorImp8, TColorImp16, TBlendImp8To16>(Tables, F::Impasto8, F::Impasto16,
                                                         BM::Blend);
  SetMergeCell<TColorImp8, TColorRGB8>(Tables, F::Impasto8, F::RGB8);
  SetMergeCell<TColorImp8, TColorRGBA8>(Tables, F::Impasto8, F::RGBA8);
  // Packing relief into RGBA8 is a whole-run operation only.
  Tables.SetLine(F::Impasto8, F::RGBA8, BM::Raw,
                 &CombineLineWith<TColorImp8, TColorRGBA8, TRawImp8ToRGBA8>);
  Tables.SetLine(F::Impasto8, F::RGBA8, BM::Blend,
                 &CombineLineWith<TColorImp8, TColorRGBA8, TBlendImp8ToRGBA8>);
}

}  // namespace velvorin
