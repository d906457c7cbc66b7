#pragma once
// Compositors whose source is Impasto8 relief: relief onto relief (Raw, Blend: X and
// Y are the colour channels, M the alpha) and relief onto colour (Merge: the slope
// picks a light level whose table row lights B, G and R). The relief steps shared
// with the Impasto16 module live here too.
#include <algorithm>
#include <cstdint>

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
inline void BlendRelief(TReliefChannels S, uint32_t m, TReliefChannels& D) {
  S.M = std::min(S.M, Full);  // out-of-contract coverage would break the weight division
  if (S.M == 0) return;
  m = ClampOpacity<Full>(m);
  constexpr uint32_t Shift = Full == 255 ? 8 : 15;
  const uint32_t w = m == Full ? S.M : (S.M * m) >> Shift;
  if (m == Full && S.M == Full) {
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
inline TColorImp8 ToImp8(const TReliefChannels& R) {
  return TColorImp8{static_cast<uint8_t>(R.X), static_cast<uint8_t>(R.Y), static_cast<uint8_t>(R.M)};
}
inline TColorImp16 ToImp16(const TReliefChannels& R) {
  return TColorImp16{static_cast<uint16_t>(R.X), static_cast<uint16_t>(R.Y),
                     static_cast<uint16_t>(R.M)};
}

// The impasto lighting a Merge procedure was handed, or null when there is none
// to apply (no object, another kind of object, or relief switched off).
inline const TTesselImpasto* VisibleImpasto(TTesselPersistent* Data) {
  const auto* impasto = dynamic_cast<const TTesselImpasto*>(Data);
  return impasto && impasto->Visible() ? impasto : nullptr;
}

// Lights B, G and R of an 8-bit colour pixel under the 8-bit slope (x, y); an RGBA
// pixel with A = 0 is left alone. A is never changed.
template <class TTarget>
inline void LightPixel8(uint32_t x, uint32_t y, TTarget& P, const TTesselImpasto& Impasto) {
  if constexpr (TPixelTraits<TTarget>::HasAlpha) {
    if (P.A == 0) return;
  }
  const float* vertex = Impasto.VertexTable8()->Values;
  const int level = ImpastoLightLevel(vertex[x & 0xFF], vertex[y & 0xFF], Impasto.LightPosition());
  const uint8_t* row = Impasto.LightTable8()->Rows[level];
  P.B = row[P.B];
  P.G = row[P.G];
  P.R = row[P.R];
}

}  // namespace velvorin
