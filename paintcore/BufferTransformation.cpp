/*
 * Rotates and scales masks by inverse mapping. For each destination row it finds a 16.16 source
 * position, then steps it per pixel by the cosine and sine of the reversed angle divided by the
 * scale. It samples the nearest or a bilinear value, chosen by format and quality. PlanRotateScale
 * works out the result size and the mapping, and RunKernel picks the kernel. The three RotateScale
 * overloads differ only in where the result lives: a new caller-owned buffer, a replacement that
 * frees Mask, or a half of a scratch store. Flip mirrors in place. Scale reuses the kernels
 * without rotation. Subsample shifts Gray16 masks by a sub-pixel phase.
 */
#include "paintcore/BufferTransformation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "paintcore/DabKernels.h"
#include "paintcore/PaintData.h"

namespace velvorin {

namespace {

// SinStep and CosStep are the 16.16 source steps per destination pixel; Cx, Cy is the destination
// centre.
struct TMapping {
  int32_t SinStep, CosStep, Cx, Cy;
};

// Per-format channel access of the kernels.
struct TGray8 {
  using T = uint8_t;
  static constexpr int Bpp = 1;
};
struct TGray16 {
  using T = uint16_t;
  static constexpr int Bpp = 2;
};
// No channel type: the RGBA8 kernels handle whole 4-byte pixels.
struct TRGBA8 {
  static constexpr int Bpp = 4;
};

// Source position (16.16, 32-bit wrap-around) of destination pixel (0, y): the
// destination centre maps to the source centre, rotated and divided by the scale.
inline void RowStart(const TPaintCoreBuffer& S, const TPaintCoreBuffer& D, const TMapping& M, int32_t Y, uint32_t& U,
                     uint32_t& V) {
  // Example with no rotation (SinStep 0): source width 20, destination width 10, Cx 5 and CosStep
  // 65536. The sum is 5·65536 + 10·32768 − 5·65536 = 10·65536, so x = 0 maps to source column 10 −
  // 5 = 5 and x = Cx maps to the source centre, column 10.
  U = uint32_t(M.Cx) * 65536u + uint32_t(S.Width - D.Width) * 32768u + uint32_t(M.CosStep) * uint32_t(-M.Cx) +
      uint32_t(M.SinStep) * uint32_t(M.Cy - Y);
  V = uint32_t(M.Cy) * 65536u + uint32_t(S.Height - D.Height) * 32768u + uint32_t(M.SinStep) * uint32_t(-M.Cx) -
      uint32_t(M.CosStep) * uint32_t(M.Cy - Y);
}

template <class P>
void RotateNearest(const TPaintCoreBuffer& S, TPaintCoreBuffer& D, const TMapping& M) {
  const int32_t Ws = S.Width, Hs = S.Height, Wd = D.Width, Hd = D.Height;
  for (int32_t y = 0; y < Hd; ++y) {
    uint32_t u, v;
    RowStart(S, D, M, y, u, v);
    uint8_t* d = D.Row(y);
    for (int32_t x = 0; x < Wd; ++x, u += uint32_t(M.CosStep), v += uint32_t(M.SinStep), d += P::Bpp) {
      // A negative position wraps to a huge unsigned value, so one compare rejects both sides.
      // Skipped pixels keep the destination's content.
      const uint32_t ix = u >> 16, iy = v >> 16;
      if (ix < uint32_t(Ws) && iy < uint32_t(Hs)) std::memcpy(d, S.Row(int32_t(iy)) + ix * P::Bpp, P::Bpp);
    }
  }
}

template <class P>
void RotateLinearGray(const TPaintCoreBuffer& S, TPaintCoreBuffer& D, const TMapping& M, int32_t MaxValue) {
  using T = typename P::T;
  const int32_t Ws = S.Width, Hs = S.Height, Wd = D.Width, Hd = D.Height;
  for (int32_t y = 0; y < Hd; ++y) {
    uint32_t u, v;
    RowStart(S, D, M, y, u, v);
    T* d = D.Row<T>(y);
    for (int32_t x = 0; x < Wd; ++x, u += uint32_t(M.CosStep), v += uint32_t(M.SinStep)) {
      // Casting the integer part to int16_t makes it signed, so a position just left of or above
      // the source gives −1 and can still blend in its inside neighbour. This holds for positions
      // within ±32767 pixels.
      const int32_t ix = int16_t(u >> 16), iy = int16_t(v >> 16);
      if (ix < -1 || iy < -1 || ix >= Ws || iy >= Hs) continue;
      const int64_t fx = u & 65535, fy = v & 65535;
      const auto at = [&](int32_t Px, int32_t Py) -> int64_t {
        // A neighbour outside the source takes the destination's current value. That value is zero
        // in the zero-filled results, so edges fade to zero.
        return (Px >= 0 && Py >= 0 && Px < Ws && Py < Hs) ? int64_t(S.Row<T>(Py)[Px]) : int64_t(d[x]);
      };
      const int64_t p00 = at(ix, iy), p10 = at(ix + 1, iy), p01 = at(ix, iy + 1), p11 = at(ix + 1, iy + 1);
      const int64_t top = p00 + (((p10 - p00) * fx) >> 16);
      const int64_t bottom = p01 + (((p11 - p01) * fx) >> 16);
      const int64_t value = top + (((bottom - top) * fy) >> 16);
      d[x] = static_cast<T>(std::clamp<int64_t>(value, 0, MaxValue));
    }
  }
}

void RotateLinearRGBA8(const TPaintCoreBuffer& S, TPaintCoreBuffer& D, const TMapping& M) {
  const int32_t Ws = S.Width, Hs = S.Height, Wd = D.Width, Hd = D.Height;
  for (int32_t y = 0; y < Hd; ++y) {
    uint32_t u, v;
    RowStart(S, D, M, y, u, v);
    uint8_t* d = D.Row(y);
    for (int32_t x = 0; x < Wd; ++x, u += uint32_t(M.CosStep), v += uint32_t(M.SinStep), d += 4) {
      const int32_t ix = int16_t(u >> 16), iy = int16_t(v >> 16);
      if (ix < -1 || iy < -1 || ix >= Ws || iy >= Hs) continue;
      const int64_t fx = u & 65535, fy = v & 65535;
      const auto inside = [&](int32_t Px, int32_t Py) { return Px >= 0 && Py >= 0 && Px < Ws && Py < Hs; };
      // A neighbour outside takes the colour of the inside pixel nearest to it, alpha 0.
      const auto pixel = [&](int32_t Px, int32_t Py, uint8_t Out[4]) {
        if (inside(Px, Py)) {
          std::memcpy(Out, S.Row(Py) + Px * 4, 4);
          return;
        }
        const int32_t cx = std::clamp(Px, 0, Ws - 1), cy = std::clamp(Py, 0, Hs - 1);
        std::memcpy(Out, S.Row(cy) + cx * 4, 3);
        Out[3] = 0;
      };
      uint8_t p00[4], p10[4], p01[4], p11[4];
      pixel(ix, iy, p00);
      pixel(ix + 1, iy, p10);
      pixel(ix, iy + 1, p01);
      pixel(ix + 1, iy + 1, p11);
      const auto lerp = [&](int C) {
        const int64_t top = p00[C] + (((int64_t(p10[C]) - p00[C]) * fx) >> 16);
        const int64_t bottom = p01[C] + (((int64_t(p11[C]) - p01[C]) * fx) >> 16);
        return static_cast<uint8_t>(std::clamp<int64_t>(top + (((bottom - top) * fy) >> 16), 0, 255));
      };
      d[3] = lerp(3);
      // Colour is written only where the blended alpha is above zero. Fully transparent pixels
      // keep their earlier colour bytes, which are zero in a fresh result.
      if (d[3] > 0) d[0] = lerp(0), d[1] = lerp(1), d[2] = lerp(2);
    }
  }
}

void RunKernel(const TPaintCoreBuffer& S, TPaintCoreBuffer& D, const TMapping& M, TPaintCoreQuality Quality) {
  // Any quality other than Linear samples the nearest pixel.
  const bool linear = Quality == TPaintCoreQuality::Linear;
  switch (S.Format) {
    case TTesselColorFormat::Gray8:
      return linear ? RotateLinearGray<TGray8>(S, D, M, 255) : RotateNearest<TGray8>(S, D, M);
    case TTesselColorFormat::Gray16:
      return linear ? RotateLinearGray<TGray16>(S, D, M, 32768) : RotateNearest<TGray16>(S, D, M);
    case TTesselColorFormat::RGBA8:
      if (linear) return RotateLinearRGBA8(S, D, M);
      return RotateNearest<TRGBA8>(S, D, M);
    default:
      throw std::invalid_argument(std::string("Unsupported TPaintCoreBuffer ") + (linear ? "linear" : "nearest") +
                                  " transformation (" + std::to_string(S.Bpp) + ")");
  }
}

// Lists the same formats RunKernel handles, so CheckTransformable can reject a mask before any
// buffer is made.
bool Supported(TTesselColorFormat F) {
  return F == TTesselColorFormat::Gray8 || F == TTesselColorFormat::Gray16 || F == TTesselColorFormat::RGBA8;
}

int32_t RoundI(double V) { return static_cast<int32_t>(std::nearbyint(V)); }

}  // namespace

TSize TPaintCoreBufferTransformation::RotatedSize(uint16_t Angle, int32_t W, int32_t H) {
  // Converts degrees to radians. Adding 0.4 before rounding rounds up any fraction of 0.1 or more:
  // 10 × 10 at 45° gives 14.14 + 0.4 = 14.54, so the size is 15.
  const double r = static_cast<float>(Angle * 0.017453292519943295);
  const double c = std::cos(r), s = std::sin(r);
  return TSize{RoundI(std::fabs(W * c) + std::fabs(H * s) + 0.4), RoundI(std::fabs(W * s) + std::fabs(H * c) + 0.4)};
}

bool TPaintCoreBufferTransformation::ScalingNeeded(const TPaintCorePaintData& PaintData) {
  return PaintData.Features().Contains(TPaintCoreFeature::Size) &&
         PaintData.BrushSettings().Size_Size != PaintData.OriginalBrushSettings().Size_Size;
}

bool TPaintCoreBufferTransformation::RotationNeeded(const TPaintCorePaintData& PaintData) {
  // 0 and 360 both mean no rotation; the angle must lie strictly between them.
  return PaintData.Features().Contains(TPaintCoreFeature::Angle) && PaintData.Angle() > 0 && PaintData.Angle() < 360;
}

namespace {

// The result size and the kernel mapping of a rotation by ToAngle and scaling by ToScale.
void PlanRotateScale(const TPaintCoreBuffer& Mask, float ToScale, uint16_t ToAngle, int32_t& W, int32_t& H,
                     TMapping& Mapping) {
  const float inv = static_cast<float>(1.0 / ToScale);
  W = RoundI(double(Mask.Width) * ToScale);
  H = RoundI(double(Mask.Height) * ToScale);
  // The mask is sampled at the reversed angle. ToAngle 360 gives c = 0, so only scaling is
  // applied.
  const uint16_t c = static_cast<uint16_t>(360 - ToAngle);
  float s = 0, k = inv;
  if (c > 0) {
    const TSize size = TPaintCoreBufferTransformation::RotatedSize(c, W, H);
    W = size.Width;
    H = size.Height;
    // Example: a 20 × 10 mask with ToScale 0.5 and ToAngle 90 becomes 10 × 5, then c = 270 gives a
    // 5 × 10 result, s = −2, k ≈ 0, and the mapping is (−131072, 0, 2, 5).
    const double a = c * M_PI / 180.0;
    s = static_cast<float>(std::sin(a) * inv);
    k = static_cast<float>(std::cos(a) * inv);
  }
  // Keeps the result at least 2 × 2, however small the scale.
  W = std::max(W, 2);
  H = std::max(H, 2);
  Mapping = TMapping{RoundI(double(s) * 65536), RoundI(double(k) * 65536), W / 2, H / 2};
}

void CheckTransformable(const TPaintCoreBuffer& Mask, TPaintCoreQuality Quality) {
  if (!Supported(Mask.Format))
    throw std::invalid_argument(std::string("Unsupported TPaintCoreBuffer ") +
                                (Quality == TPaintCoreQuality::Linear ? "linear" : "nearest") + " transformation (" +
                                std::to_string(Mask.Bpp) + ")");
}

float DabScale(const TPaintCorePaintData& PaintData) {
  // The ratio of the dab's size to the tip's original size, with the original clamped to at least
  // 1 to avoid division by zero. For example, size 30 against 60 gives 0.5.
  return static_cast<float>(double(PaintData.BrushSettings().Size_Size) /
                            std::max<int>(1, PaintData.OriginalBrushSettings().Size_Size));
}

}  // namespace

TPaintCoreBuffer TPaintCoreBufferTransformation::RotateScale(const TPaintCoreBuffer& Mask, float ToScale,
                                                             uint16_t ToAngle, TPaintCoreQuality Quality) {
  CheckTransformable(Mask, Quality);
  int32_t W, H;
  TMapping m;
  PlanRotateScale(Mask, ToScale, ToAngle, W, H, m);
  // Zero-filled, so pixels that no source position reaches stay 0.
  TPaintCoreBuffer result = CreateZeroPaintCoreBuffer(W, H, Mask.Format);
  RunKernel(Mask, result, m, Quality);
  return result;
}

void TPaintCoreBufferTransformation::RotateScale(TPaintCoreBuffer& Mask, const TPaintCorePaintData& PaintData,
                                                 TPaintCoreScratch& Scratch) {
  if (!ScalingNeeded(PaintData) && !RotationNeeded(PaintData)) return;
  CheckTransformable(Mask, PaintData.Quality());
  int32_t W, H;
  TMapping m;
  PlanRotateScale(Mask, DabScale(PaintData), PaintData.Angle(), W, H, m);
  // Keep makes Bind use the store not holding Mask, so the kernel reads Mask while it writes the
  // other store.
  TPaintCoreBuffer result = Scratch.Bind(W, H, Mask.Format, true, &Mask);
  RunKernel(Mask, result, m, PaintData.Quality());
  // Mask's previous storage is neither freed nor reused here, so this overload suits masks whose
  // storage is owned elsewhere, such as scratch.
  Mask = result;
}

TPaintCoreBuffer TPaintCoreScratch::Bind(int32_t Width, int32_t Height, TTesselColorFormat Format, bool Zero,
                                         const TPaintCoreBuffer* Keep) {
  // The second store is used only when Keep points into the first; any other call takes the first
  // store.
  std::vector<uint8_t>& store = (Keep && Keep->Data == FStores[0].data()) ? FStores[1] : FStores[0];
  TPaintCoreBuffer b;
  b.Width = Width;
  b.Height = Height;
  b.Format = Format;
  b.Bpp = ColorFormatBpp(Format);
  const size_t bytes = size_t(PaintCoreBufferSize(b));
  // The stores only grow. A resize may move a store's data, which leaves earlier buffers bound to
  // that store pointing at freed memory.
  if (store.size() < bytes) store.resize(bytes);
  b.Data = store.data();
  if (Zero) std::memset(b.Data, 0, bytes);
  return b;
}

TPaintCoreBuffer TPaintCoreScratch::CopyOf(const TPaintCoreBuffer& Source) {
  // Without Keep this always takes the first store, replacing what an earlier Bind put there. The
  // copy is contiguous, so Source must have packed rows.
  TPaintCoreBuffer b = Bind(Source.Width, Source.Height, Source.Format, false);
  std::memcpy(b.Data, Source.Data, size_t(PaintCoreBufferSize(Source)));
  return b;
}

TPaintCoreScratch& TPaintCoreScratch::OfThread() {
  // Each thread has its own instance, which lives until the thread ends, so threads never share
  // stores.
  thread_local TPaintCoreScratch scratch;
  return scratch;
}

void TPaintCoreBufferTransformation::RotateScale(TPaintCoreBuffer& Mask, const TPaintCorePaintData& PaintData) {
  if (!ScalingNeeded(PaintData) && !RotationNeeded(PaintData)) return;
  TPaintCoreBuffer result = RotateScale(Mask, DabScale(PaintData), PaintData.Angle(), PaintData.Quality());
  // The old data is freed only after the kernel has read it.
  FreePaintCoreBuffer(Mask);
  Mask = result;
}

namespace {

template <class T>
void MirrorRows(TPaintCoreBuffer& B) {
  // Reverses each row, so pixels swap left with right.
  for (int32_t y = 0; y < B.Height; ++y) std::reverse(B.Row<T>(y), B.Row<T>(y) + B.Width);
}

template <class T>
void MirrorColumns(TPaintCoreBuffer& B) {
  // Swaps row y with row Height − 1 − y. The middle row of an odd height stays in place.
  for (int32_t y = 0, z = B.Height - 1; y < z; ++y, --z) std::swap_ranges(B.Row<T>(y), B.Row<T>(y) + B.Width, B.Row<T>(z));
}

// A 4-byte unit, so reverse and swap move whole RGBA8 pixels rather than single bytes.
struct TPixel32 {
  uint32_t V;
};

}  // namespace

void TPaintCoreBufferTransformation::Flip(TPaintCoreBuffer& Mask, TPaintCoreFlipDirection Direction) {
  using D = TPaintCoreFlipDirection;
  // None returns before the format check, so it never throws, even for Gray8.
  if (Direction == D::None) return;
  // Vertical reverses each row and Horizontal swaps rows; VerticalHorizontal does both. known is
  // false only for a value outside these.
  const bool rows = Direction == D::Vertical || Direction == D::VerticalHorizontal;
  const bool columns = Direction == D::Horizontal || Direction == D::VerticalHorizontal;
  const bool known = rows || columns;
  if (Mask.Format == TTesselColorFormat::Gray16) {
    if (!known) throw std::invalid_argument("Unsupported TPaintCoreBuffer flip direction 16 (" +
                                            std::to_string(int(Direction)) + ")");
    if (rows) MirrorRows<uint16_t>(Mask);
    if (columns) MirrorColumns<uint16_t>(Mask);
  } else if (Mask.Format == TTesselColorFormat::RGBA8) {
    if (!known) throw std::invalid_argument("Unsupported TPaintCoreBuffer flip direction 32 (" +
                                            std::to_string(int(Direction)) + ")");
    if (rows) MirrorRows<TPixel32>(Mask);
    if (columns) MirrorColumns<TPixel32>(Mask);
  } else {
    // Gray8 and every other format throw.
    throw std::invalid_argument("Unsupported TPaintCoreBuffer flip (" + std::to_string(Mask.Bpp) + ")");
  }
}

void TPaintCoreBufferTransformation::Scale(const TPaintCoreBuffer& Src, TPaintCoreBuffer& Dst,
                                           TPaintCoreQuality Quality) {
  std::memset(Dst.Data, 0, size_t(PaintCoreBufferSize(Dst)));
  // One 16.16 step from the height ratio serves both axes, with no rotation. For example, 64
  // source rows into 32 gives a step of 131072 (2.0). Dst must already be allocated in Src's
  // format.
  const int32_t step = RoundI(double(static_cast<float>(double(Src.Height) / Dst.Height)) * 65536);
  RunKernel(Src, Dst, TMapping{0, step, Dst.Width / 2, Dst.Height / 2}, Quality);
}

bool TPaintCoreBufferSubsample::PhaseOf(const TPaintCoreBuffer& Mask, const TPaintCorePaintData& PaintData,
                                        const TPaintCorePaintPoint& CurrentPoint, float& A, float& B) {
  if (Mask.Format != TTesselColorFormat::Gray16) return false;
  // Both the brush's anti-alias setting and the brush type's anti-alias feature must be on. A and
  // B are written only past these checks.
  if (!PaintData.BrushSettings().General_AntiAlias || !PaintData.Features().Contains(TPaintCoreFeature::AntiAlias))
    return false;
  A = CurrentPoint.XFrac;
  B = CurrentPoint.YFrac;
  // Zero in both axes needs no shift, so it reports false.
  return A > 0 || B > 0;
}

void TPaintCoreBufferSubsample::Subsample(TPaintCoreBuffer& Mask, const TPaintCorePaintData& PaintData,
                                          const TPaintCorePaintPoint& CurrentPoint) {
  float a, b;
  if (PhaseOf(Mask, PaintData, CurrentPoint, a, b)) Shift(Mask, a, b);
}

void TPaintCoreBufferSubsample::Subsample(TPaintCoreBuffer& Mask, float XPos, float YPos) {
  if (Mask.Format != TTesselColorFormat::Gray16) return;
  // Ignores the anti-alias settings and takes the shift from the positions' fractions.
  Shift(Mask, PaintCoreFraction(XPos), PaintCoreFraction(YPos));
}

void TPaintCoreBufferSubsample::Shift(TPaintCoreBuffer& Mask, float A, float B) {
  const TPaintCoreShiftWeights w = TPaintCoreShiftWeights::Of(A, B);
  const uint32_t w00 = w.W00, w10 = w.W10, w01 = w.W01, w11 = w.W11;
  // Bottom-right to top-left: every source pixel a result needs is still unchanged.
  for (int32_t y = Mask.Height - 1; y >= 1; --y) {
    uint16_t* s = Mask.Row<uint16_t>(y);
    const uint16_t* up = Mask.Row<uint16_t>(y - 1);
    for (int32_t x = Mask.Width - 1; x >= 1; --x)
      s[x] = static_cast<uint16_t>((s[x] * w00 + s[x - 1] * w10 + up[x] * w01 + up[x - 1] * w11) >> 15);
    // The first column has no left neighbours, so only the pixel's own and upper weights apply.
    s[0] = static_cast<uint16_t>((s[0] * w00 + up[0] * w01) >> 15);
  }
  uint16_t* top = Mask.Row<uint16_t>(0);
  for (int32_t x = Mask.Width - 1; x >= 1; --x) top[x] = static_cast<uint16_t>((top[x] * w00 + top[x - 1] * w10) >> 15);
  // The top-left pixel keeps only its own weight; the shifted-in edges lose the weight of
  // neighbours they lack.
  top[0] = static_cast<uint16_t>((top[0] * w00) >> 15);
}

}  // namespace velvorin
