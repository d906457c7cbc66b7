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

inline bool Is16(F f) { return f == F::Gray16 || f == F::RGB16 || f == F::RGBA16; }
inline int FullOf(F f) { return Is16(f) ? 32768 : 255; }
inline int ChannelsOf(F f) {
  switch (f) {
    case F::Gray8: case F::Gray16: return 1;
    case F::RGB8: case F::RGB16: return 3;
    case F::RGBA8: case F::RGBA16: return 4;
    default: return 3;  // impasto: X, Y, M
  }
}
inline int BppOf(F f) { return f == F::None ? 0 : ChannelsOf(f) * (Is16(f) || f == F::Impasto16 ? 2 : 1); }

inline TPx Read(F f, const uint8_t* p) {
  TPx px;
  for (int i = 0; i < ChannelsOf(f); ++i) {
    if (Is16(f)) {
      uint16_t v;
      std::memcpy(&v, p + 2 * i, 2);
      px.C[i] = v;
    } else {
      px.C[i] = p[i];
    }
  }
  return px;
}

inline void Write(F f, uint8_t* p, const TPx& px) {
  for (int i = 0; i < ChannelsOf(f); ++i) {
    if (Is16(f)) {
      const uint16_t v = static_cast<uint16_t>(px.C[i]);
      std::memcpy(p + 2 * i, &v, 2);
    } else {
      p[i] = static_cast<uint8_t>(px.C[i]);
    }
  }
}

// Packs pixels given as channel lists.
inline std::vector<uint8_t> Pack(F f, const std::vector<TPx>& pixels) {
  std::vector<uint8_t> bytes(pixels.size() * BppOf(f));
  for (size_t i = 0; i < pixels.size(); ++i) Write(f, &bytes[i * BppOf(f)], pixels[i]);
  return bytes;
}

}  // namespace testing_pixels
}  // namespace velvorin
