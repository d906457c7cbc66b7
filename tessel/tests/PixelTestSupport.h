#pragma once
// Pixels of any colour format as plain integers, for compositor tests.
#include <cstdint>
#include <cstring>
#include <vector>

#include "tessel/Composite.h"

namespace velvorin {
namespace testing_pixels {

using F = TTesselColorFormat;
using M = TTesselBlendMode;

// ---- Pixels as plain integers ------------------------------------------------------

struct TPx {
  int C[4] = {0, 0, 0, 0};  // B, G, R, A; a grey pixel uses C[0]
};

inline bool Is16(F Format) { return Format == F::Gray16 || Format == F::RGB16 || Format == F::RGBA16; }
inline int FullOf(F Format) { return Is16(Format) ? 32768 : 255; }
inline int ChannelsOf(F Format) {
  switch (Format) {
    case F::Gray8: case F::Gray16: return 1;
    case F::RGB8: case F::RGB16: return 3;
    case F::RGBA8: case F::RGBA16: return 4;
    default: return 3;  // impasto: X, Y, M
  }
}
inline int BppOf(F Format) { return Format == F::None ? 0 : ChannelsOf(Format) * (Is16(Format) || Format == F::Impasto16 ? 2 : 1); }

inline TPx Read(F Format, const uint8_t* P) {
  TPx px;
  for (int i = 0; i < ChannelsOf(Format); ++i) {
    if (Is16(Format)) {
      uint16_t v;
      std::memcpy(&v, P + 2 * i, 2);
      px.C[i] = v;
    } else {
      px.C[i] = P[i];
    }
  }
  return px;
}

inline void Write(F Format, uint8_t* P, const TPx& Px) {
  for (int i = 0; i < ChannelsOf(Format); ++i) {
    if (Is16(Format)) {
      const uint16_t v = static_cast<uint16_t>(Px.C[i]);
      std::memcpy(P + 2 * i, &v, 2);
    } else {
      P[i] = static_cast<uint8_t>(Px.C[i]);
    }
  }
}

// Packs pixels given as channel lists.
inline std::vector<uint8_t> Pack(F Format, const std::vector<TPx>& Pixels) {
  std::vector<uint8_t> bytes(Pixels.size() * BppOf(Format));
  for (size_t i = 0; i < Pixels.size(); ++i) Write(Format, &bytes[i * BppOf(Format)], Pixels[i]);
  return bytes;
}

}  // namespace testing_pixels
}  // namespace velvorin
