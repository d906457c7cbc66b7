#include "tessel/CompositeImpasto16.h"

#include <algorithm>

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

// Lights B, G and R of a 16-bit colour pixel under the 16-bit slope (x, y); an RGBA
// pixel with A = 0 is left alone. Values above 32768 (outside the contract) count as
// 32768 so that no table is read past its end.
template <class TTarget>
inline void LightPixel16(uint32_t x, uint32_t y, TTarget& P, const TTesselImpasto& Impasto) {
  if constexpr (TPixelTraits<TTarget>::HasAlpha) {
    if (P.A == 0) return;
  }
  const float* vertex = Impasto.VertexTable16()->Values;
  const int level = ImpastoLightLevel(vertex[std::min(x, 32768u)], vertex[std::min(y, 32768u)],
                                      Impasto.LightPosition());
  const uint16_t* row = Impasto.LightTable16()->Rows[level];
  P.B = row[std::min<uint32_t>(P.B, 32768u)];
  P.G = row[std::min<uint32_t>(P.G, 32768u)];
  P.R = row[std::min<uint32_t>(P.R, 32768u)];
}

// 8-bit targets are lit from the slope narrowed to 8 bits.
template <class TTarget>
inline void LightPixel(const TColorImp16& S, TTarget& P, const TTesselImpasto& Impasto) {
  if constexpr (TPixelTraits<TTarget>::Full == 255)
    LightPixel8(Narrow16(S.X), Narrow16(S.Y), P, Impasto);
  else
    LightPixel16(S.X, S.Y, P, Impasto);
}

template <class TTarget>
void MergePixel(const void* Src, void* Dst, uint16_t, TTesselPersistent* Data) {
  if (const TTesselImpasto* impasto = VisibleImpasto(Data))
    LightPixel(*static_cast<const TColorImp16*>(Src), *static_cast<TTarget*>(Dst), *impasto);
}

template <class TTarget>
void MergeLine(const void* Src, void* Dst, uint32_t Count, uint16_t, TTesselPersistent* Data) {
  const TTesselImpasto* impasto = VisibleImpasto(Data);
  if (!impasto || Count == 0) return;
  const auto* s = static_cast<const TColorImp16*>(Src);
  auto* d = static_cast<TTarget*>(Dst);
  for (uint32_t i = 0; i < Count; ++i) LightPixel(s[i], d[i], *impasto);
}

template <class TTarget, class TKernel>
void SetBoth(TCompositeTables& Tables, F Target, BM Mode) {
  Tables.Set(F::Impasto16, Target, Mode, &CombinePixelWith<TColorImp16, TTarget, TKernel>,
             &CombineLineWith<TColorImp16, TTarget, TKernel>);
}

template <class TTarget>
void SetMerge(TCompositeTables& Tables, F Target) {
  Tables.Set(F::Impasto16, Target, BM::Merge, &MergePixel<TTarget>, &MergeLine<TTarget>);
}

}  // namespace

void RegisterCompositeImpasto16(TCompositeTables& Tables) {
  SetBoth<TColorImp16, TRawImp16>(Tables, F::Impasto16, BM::Raw);
  SetBoth<TColorImp16, TBlendImp16>(Tables, F::Impasto16, BM::Blend);
  SetBoth<TColorImp8, TRawImp16To8>(Tables, F::Impasto8, BM::Raw);
  SetBoth<TColorImp8, TBlendImp16To8>(Tables, F::Impasto8, BM::Blend);
  SetMerge<TColorRGB8>(Tables, F::RGB8);
  SetMerge<TColorRGBA8>(Tables, F::RGBA8);
  SetMerge<TColorRGB16>(Tables, F::RGB16);
  SetMerge<TColorRGBA16>(Tables, F::RGBA16);
}

}  // namespace velvorin
