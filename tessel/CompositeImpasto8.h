#pragma once
// Compositors whose source is Impasto8 relief: relief onto relief (Raw, Blend: X and
// Y are the colour channels, M the alpha) and relief onto colour (Merge: the slope
// picks a light level whose table row lights B, G and R). The relief steps shared
// with the Impasto16 module live here too.
#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "tessel/Composite.h"
#include "tessel/CompositeHelper.h"
#include "tessel/Impasto.h"

namespace velvorin {

void RegisterCompositeImpasto8(TCompositeTables& Tables);

// One relief pixel: the two slope components and the coverage.
struct TReliefChannels {
  uint32_t X, Y, M;
};

// Source-over of the relief S at opacity m onto D, all on the scale Full (255 or
// 32768): X and Y mix like colour channels, M acts as alpha.
template <uint32_t Full>
inline void BlendRelief(TReliefChannels S, uint32_t M, TReliefChannels& D) {
  S.M = std::min(S.M, Full);  // out-of-contract coverage would break the weight division
  if (S.M == 0) return;
  M = ClampOpacity<Full>(M);
  constexpr uint32_t Shift = Full == 255 ? 8 : 15;
  const uint32_t w = M == Full ? S.M : (S.M * M) >> Shift;
  if (M == Full && S.M == Full) {
    D = S;
  } else if (D.M == 0) {
    D = TReliefChannels{S.X, S.Y, w};
  } else if (D.M == Full) {
    D.X = Mix<Full>(D.X, S.X, w);
    D.Y = Mix<Full>(D.Y, S.Y, w);
  } else {
    const uint32_t t = OverWeight<Full>(w, D.M);
    D = TReliefChannels{PlainMix<Full>(D.X, S.X, t), PlainMix<Full>(D.Y, S.Y, t),
                        OverAlpha<Full>(w, D.M)};
  }
}

inline TReliefChannels ReliefOf(const TColorImp8& P) { return {P.X, P.Y, P.M}; }
inline TReliefChannels ReliefOf(const TColorImp16& P) { return {P.X, P.Y, P.M}; }

template <class TPixel>
inline constexpr uint32_t ReliefFull = std::is_same_v<TPixel, TColorImp8> ? 255 : 32768;

template <class TPixel>
inline TPixel ToRelief(const TReliefChannels& R) {
  using TChannel = decltype(TPixel::X);
  return TPixel{static_cast<TChannel>(R.X), static_cast<TChannel>(R.Y), static_cast<TChannel>(R.M)};
}

// Raw: the source's three channels converted to the target's depth; opacity and
// coverage play no part.
template <class TSource, class TTarget>
struct TReliefRaw {
  static void Combine(const TSource& S, TTarget& D, uint16_t) {
    constexpr uint32_t From = ReliefFull<TSource>, To = ReliefFull<TTarget>;
    D = ToRelief<TTarget>({ConvertDepth<From, To>(S.X), ConvertDepth<From, To>(S.Y),
                           ConvertDepth<From, To>(S.M)});
  }
};

// Blend: the source's channels and the opacity converted to the target's depth,
// then the relief blend of that depth.
template <class TSource, class TTarget>
struct TReliefBlend {
  static void Combine(const TSource& S, TTarget& D, uint16_t M) {
    constexpr uint32_t From = ReliefFull<TSource>, To = ReliefFull<TTarget>;
    TReliefChannels d = ReliefOf(D);
    BlendRelief<To>({ConvertDepth<From, To>(S.X), ConvertDepth<From, To>(S.Y), ConvertDepth<From, To>(S.M)},
                    ConvertDepth<From, To>(ClampOpacity<From>(M)), d);
    D = ToRelief<TTarget>(d);
  }
};

// The impasto lighting a Merge procedure was handed, or null when there is none
// to apply (no object, another kind of object, or relief switched off).
inline const TTesselImpasto* VisibleImpasto(TTesselPersistent* Data) {
  const auto* impasto = dynamic_cast<const TTesselImpasto*>(Data);
  return impasto && impasto->Visible() ? impasto : nullptr;
}

// Lights B, G and R of an 8-bit colour pixel under the 8-bit slope (x, y); an RGBA
// pixel with A = 0 is left alone. A is never changed.
template <class TTarget>
inline void LightPixel8(uint32_t X, uint32_t Y, TTarget& P, const TTesselImpasto& Impasto) {
  if constexpr (TPixelTraits<TTarget>::HasAlpha) {
    if (P.A == 0) return;
  }
  const float* vertex = Impasto.VertexTable8()->Values;
  const int level = ImpastoLightLevel(vertex[X & 0xFF], vertex[Y & 0xFF], Impasto.LightPosition());
  const uint8_t* row = Impasto.LightTable8()->Rows[level];
  P.B = row[P.B];
  P.G = row[P.G];
  P.R = row[P.R];
}

// The same for 16-bit colour under the 16-bit slope. Values above 32768 (outside
// the contract) count as 32768 so that no table is read past its end.
template <class TTarget>
inline void LightPixel16(uint32_t X, uint32_t Y, TTarget& P, const TTesselImpasto& Impasto) {
  if constexpr (TPixelTraits<TTarget>::HasAlpha) {
    if (P.A == 0) return;
  }
  const float* vertex = Impasto.VertexTable16()->Values;
  const int level = ImpastoLightLevel(vertex[std::min(X, 32768u)], vertex[std::min(Y, 32768u)],
                                      Impasto.LightPosition());
  const uint16_t* row = Impasto.LightTable16()->Rows[level];
  P.B = row[std::min<uint32_t>(P.B, 32768u)];
  P.G = row[std::min<uint32_t>(P.G, 32768u)];
  P.R = row[std::min<uint32_t>(P.R, 32768u)];
}

// One colour pixel lit by one relief pixel: 8-bit targets from the 8-bit slope (a
// 16-bit source narrowed first), 16-bit targets from the 16-bit slope.
template <class TTarget>
inline void LightPixel(const TColorImp8& S, TTarget& P, const TTesselImpasto& Impasto) {
  LightPixel8(S.X, S.Y, P, Impasto);
}
template <class TTarget>
inline void LightPixel(const TColorImp16& S, TTarget& P, const TTesselImpasto& Impasto) {
  if constexpr (TPixelTraits<TTarget>::Full == 255)
    LightPixel8(Narrow16(S.X), Narrow16(S.Y), P, Impasto);
  else
    LightPixel16(S.X, S.Y, P, Impasto);
}

// The Merge cells: nothing without visible lighting; opacity and coverage play no part.
template <class TSource, class TTarget>
void MergePixel(const void* Src, void* Dst, uint16_t, TTesselPersistent* Data) {
  if (const TTesselImpasto* impasto = VisibleImpasto(Data))
    LightPixel(*static_cast<const TSource*>(Src), *static_cast<TTarget*>(Dst), *impasto);
}
template <class TSource, class TTarget>
void MergeLine(const void* Src, void* Dst, uint32_t Count, uint16_t, TTesselPersistent* Data) {
  const TTesselImpasto* impasto = VisibleImpasto(Data);
  if (!impasto || Count == 0) return;
  const auto* s = static_cast<const TSource*>(Src);
  auto* d = static_cast<TTarget*>(Dst);
  for (uint32_t i = 0; i < Count; ++i) LightPixel(s[i], d[i], *impasto);
}

template <class TSource, class TTarget>
void SetMergeCell(TCompositeTables& Tables, TTesselColorFormat Source, TTesselColorFormat Target) {
  Tables.Set(Source, Target, TTesselBlendMode::Merge, &MergePixel<TSource, TTarget>,
             &MergeLine<TSource, TTarget>);
}

// The Raw and Blend cells of a relief source onto a relief target, pixel and line alike.
template <class TSource, class TTarget>
void SetReliefCells(TCompositeTables& Tables, TTesselColorFormat Source, TTesselColorFormat Target) {
  Tables.Set(Source, Target, TTesselBlendMode::Raw,
             &CombinePixelWith<TSource, TTarget, TReliefRaw<TSource, TTarget>>,
             &CombineLineWith<TSource, TTarget, TReliefRaw<TSource, TTarget>>);
  Tables.Set(Source, Target, TTesselBlendMode::Blend,
             &CombinePixelWith<TSource, TTarget, TReliefBlend<TSource, TTarget>>,
             &CombineLineWith<TSource, TTarget, TReliefBlend<TSource, TTarget>>);
}

}  // namespace velvorin
