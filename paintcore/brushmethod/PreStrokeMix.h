#pragma once
// The merge of the methods that paint toward a fixed target per pixel (mild cover,
// coloring): the stroke colour mixed into the pixel as it was before the stroke by at
// most the brush opacity, that mix merged over the current pixel by the dab's amount.
// Repeated dabs of one stroke so approach the mix and never pass it. The amounts come
// from the division table: the dab opacity as a share of the brush opacity.
#include <algorithm>
#include <cstdint>

#include "paintcore/MaskedRows.h"
#include "paintcore/brushmethod/Coverage.h"
#include "paintcore/brushmethod/StrokeMerge.h"

namespace velvorin {

// One channel of the target: x moved toward s by m.
inline uint16_t MixTowardStroke(uint32_t X, uint32_t S, uint32_t M) {
  if (M == 0) return static_cast<uint16_t>(X);
  if (M >= 32768) return static_cast<uint16_t>(S);
  return static_cast<uint16_t>((M * S + (32768 - M) * X) >> 15);
}

// The amount rules; each is Rule(v, Column, Row, Amount) -> whether the pixel is
// painted. D is the division table.
struct TMildSoftAmount {
  uint32_t Share;  // D[o]
  bool operator()(uint32_t V, int32_t, int32_t, uint32_t& Amount) const {
    Amount = (V * Share) >> 15;
    return Amount != 0;
  }
};

struct TMildGrainyFlatAmount {
  uint32_t Opacity;
  uint32_t Grain;
  TPaper Paper;
  const uint16_t* D;
  bool operator()(uint32_t V, int32_t C, int32_t R, uint32_t& Amount) const {
    Amount = (GrainFactor(Grain, Paper.At16(C, R)) * D[(V * Opacity) >> 15]) >> 15;
    return Amount != 0;
  }
};

struct TMildGrainySoftAmount {
  uint32_t Share;  // D[o]
  uint32_t Grain;
  TPaper Paper;
  bool operator()(uint32_t V, int32_t C, int32_t R, uint32_t& Amount) const {
    Amount = (((GrainFactor(Grain, Paper.At16(C, R)) * V) >> 15) * Share) >> 15;
    return Amount != 0;
  }
};

// A pixel that passes the edge test is merged by the dab opacity itself, also at 0.
struct TMildGrainyEdgeAmount {
  TGrainyEdgeTest Test;
  uint32_t Opacity;
  bool operator()(uint32_t V, int32_t C, int32_t R, uint32_t& Amount) const {
    Amount = Opacity;
    return Test(V, C, R);
  }
};

struct TMildGrainyHardAmount {
  TGrainyHardCoverage Coverage;
  bool operator()(uint32_t V, int32_t C, int32_t R, uint32_t& Amount) const {
    Amount = Coverage(V, C, R);
    return Amount != 0;
  }
};

// Calls Paint(Rule) with the amount rule of Category: 0 Flat and 1 Soft, 2 Grainy Flat,
// 3 Grainy Soft, 4 Grainy Edge Flat, 5 Grainy Hard (any other as Soft). Hardening the
// flat categories' mask is the caller's: the methods differ in how much of it.
template <class TPaint>
void WithMildAmount(TPaintCoreCategory Category, const TPaintCorePaintData& Data, TPaint&& Paint) {
  const uint16_t* D = Data.DivisionTable().Data();
  const uint32_t o = Data.Opacity();
  switch (Category) {
    case 2: return Paint(TMildGrainyFlatAmount{o, Data.Grain(), PaperOf(Data), D});
    case 3: return Paint(TMildGrainySoftAmount{D[o], Data.Grain(), PaperOf(Data)});
    case 4: return Paint(TMildGrainyEdgeAmount{TGrainyEdgeTest::Of(Data), o});
    case 5: return Paint(TMildGrainyHardAmount{TGrainyHardCoverage::Of(Data)});
    default: return Paint(TMildSoftAmount{D[o]});
  }
}

// Rule(v, Column, Row, Index, Amount) -> bool, Index the pixel's place in the bounds
// (row by row). PreStroke holds the bounds' pixels before the stroke, in the layer's
// format. Other formats raise "Unsupported MildBlend" at the first painted pixel.
template <class TRule>
void PaintPreStrokeMix(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context, TPaintCoreMaskValueKind Kind,
                       const TPaintCoreBuffer& PreStroke, const TColorRGB16& Color, uint32_t MaxOpacity, TRule Rule) {
  TPaintCoreBuffer& pixel = Context.Pixel();
  uint8_t* const first = static_cast<uint8_t*>(pixel.Data);
  const uint8_t* const pre = static_cast<const uint8_t*>(PreStroke.Data);
  const TColorRGB16 s = Color;
  const uint32_t m = MaxOpacity;
  const TPaintCoreMergeKernels& current = Context.PaintData()->Kernels();
  const TPaintCoreMergeKernels& base = BaseMergeKernels();
  // Per pixel: the rule, then Merge(pixel, pre-stroke pixel, amount).
  const auto run = [&]<int Bpp>(auto&& Merge) {
    ForEachDabPixelBpp<Bpp>(Mask, Context, pixel, Kind, [&](uint8_t* P, uint32_t V, int32_t Column, int32_t Row) {
      const size_t offset = size_t(P - first);
      uint32_t amount;
      const size_t index = offset / size_t(Bpp > 0 ? Bpp : std::max(pixel.Bpp, 1));
      if (Rule(V, Column, Row, index, amount)) Merge(P, pre + offset, amount);
    });
  };
  switch (pixel.Format) {
    case TTesselColorFormat::RGB8: {
      const uint16_t* to16 = Channel8To16Table.data();
      return run.template operator()<3>([&](uint8_t* P, const uint8_t* Q, uint32_t A) {
        const TColorRGB16 t{MixTowardStroke(to16[Q[0]], s.B, m), MixTowardStroke(to16[Q[1]], s.G, m),
                            MixTowardStroke(to16[Q[2]], s.R, m)};
        LerpRGB16ToRGB8(t, *reinterpret_cast<TColorRGB8*>(P), A);
      });
    }
    case TTesselColorFormat::RGB16:
      return run.template operator()<6>([&](uint8_t* P, const uint8_t* Q, uint32_t A) {
        const auto& o = *reinterpret_cast<const TColorRGB16*>(Q);
        const TColorRGB16 t{MixTowardStroke(o.B, s.B, m), MixTowardStroke(o.G, s.G, m), MixTowardStroke(o.R, s.R, m)};
        LerpRGB16ToRGB16(t, *reinterpret_cast<TColorRGB16*>(P), A);
      });
    case TTesselColorFormat::RGBA8: {
      const uint16_t* to16 = Channel8To16Table.data();
      const TPixelCombineEvent lay = current.MergeRGB16ToRGBA16, mix = base.MixRGBA16ToRGBA8;
      return run.template operator()<4>([&, to16, lay, mix](uint8_t* P, const uint8_t* Q, uint32_t A) {
        TColorRGBA16 t{to16[Q[0]], to16[Q[1]], to16[Q[2]], to16[Q[3]]};
        lay(&s, &t, static_cast<uint16_t>(m), nullptr);
        mix(&t, P, static_cast<uint16_t>(A), nullptr);
      });
    }
    case TTesselColorFormat::RGBA16: {
      const TPixelCombineEvent lay = current.MergeRGB16ToRGBA16, mix = base.MixRGBA16ToRGBA16;
      return run.template operator()<8>([&, lay, mix](uint8_t* P, const uint8_t* Q, uint32_t A) {
        TColorRGBA16 t = *reinterpret_cast<const TColorRGBA16*>(Q);
        lay(&s, &t, static_cast<uint16_t>(m), nullptr);
        mix(&t, P, static_cast<uint16_t>(A), nullptr);
      });
    }
    default:
      return run.template operator()<0>(
          [&](uint8_t*, const uint8_t*, uint32_t) { RaiseUnsupportedFormat("MildBlend", pixel.Format); });
  }
}

}  // namespace velvorin
