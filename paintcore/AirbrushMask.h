#pragma once
// Spray patterns of the airbrushes: per dab a fresh random mask of droplets (or single
// pixels) inside the brush's circle, each taking the brush profile's value at its
// centre. Droplet masks are built once per size and kept for the stroke.
#include <array>
#include <cstdint>

#include "paintcore/Buffer.h"

namespace velvorin {

class TPaintCorePaintData;

// Round droplet masks by size, 0 .. MaxSize; sizes outside are limited to that range.
class TPaintCoreAirbrushMaskBristles {
 public:
  static constexpr int32_t MaxSize = 20;

  TPaintCoreAirbrushMaskBristles() = default;
  ~TPaintCoreAirbrushMaskBristles() { Clear(); }
  TPaintCoreAirbrushMaskBristles(const TPaintCoreAirbrushMaskBristles&) = delete;
  TPaintCoreAirbrushMaskBristles& operator=(const TPaintCoreAirbrushMaskBristles&) = delete;

  void Clear();
  // The droplet of Size (built on first use); the cache keeps it.
  const TPaintCoreBuffer& Get(int32_t Size);
  // Frees the old entry and keeps Buffer (an index outside the cache frees Buffer).
  void SetItem(int32_t Index, const TPaintCoreBuffer& Buffer);

 private:
  std::array<TPaintCoreBuffer, MaxSize + 1> FItems{};
};

// Stamps Droplet centred on (X, Y) of Result with the value M: a full droplet pixel
// sets M, a partial one mixes toward it. Pixels outside Result are left out.
void StampDroplet(TPaintCoreBuffer& Result, const TPaintCoreBuffer& Droplet, int32_t X, int32_t Y, uint32_t M);

class TPaintCoreAirbrushMask {
 public:
  void Clear() { FBristles.Clear(); }
  // A new Gray16 spray mask of the brush data mask's size, owned by the caller.
  TPaintCoreBuffer BuildSoft(const TPaintCorePaintData& PaintData);
  TPaintCoreBuffer BuildPixel(const TPaintCorePaintData& PaintData);
  TPaintCoreAirbrushMaskBristles& Bristles() { return FBristles; }

 private:
  TPaintCoreAirbrushMaskBristles FBristles;
};

}  // namespace velvorin
