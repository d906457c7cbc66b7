#pragma once
// Per-pixel arithmetic shared by every brush method: the merge kernel sets, the stroke
// blend kernels, the mask-value reader, the division table and the hard contrast curve.
// The base set is fixed once; each stroke (and each fill) gets its own current set
// from SelectMergeKernels, so two users never rebind each other's kernels.
#include <array>
#include <cstdint>

#include "paintcore/Types.h"
#include "tessel/Bitmap.h"
#include "tessel/ChannelConversation.h"
#include "tessel/ColorTypes.h"

namespace velvorin {

class TPaintCorePaintData;

struct TPaintCoreMergeKernels {
  TPixelCombineEvent MergeRGB16ToRGB16 = nullptr;
  TPixelCombineEvent MergeRGB16ToRGBA16 = nullptr;
  TPixelCombineEvent MergeRGBA16ToRGB16 = nullptr;
  TPixelCombineEvent MergeRGBA16ToRGBA16 = nullptr;
  TPixelCombineEvent MergeRGB16ToRGB8 = nullptr;
  TPixelCombineEvent MergeRGB16ToRGBA8 = nullptr;
  TPixelCombineEvent MergeRGBA16ToRGB8 = nullptr;
  TPixelCombineEvent MergeRGBA16ToRGBA8 = nullptr;
  TPixelCombineEvent MergeRGB8ToRGB8 = nullptr;
  TPixelCombineEvent MergeRGB8ToRGBA8 = nullptr;
  TPixelCombineEvent MergeRGBA8ToRGBA8 = nullptr;
  TPixelCombineEvent MergeRGBA8ToRGB8 = nullptr;
  TPixelCombineEvent MixRGB16ToRGBA16 = nullptr;
  TPixelCombineEvent MixRGBA16ToRGBA16 = nullptr;
  TPixelCombineEvent MixRGB16ToRGBA8 = nullptr;
  TPixelCombineEvent MixRGBA16ToRGBA8 = nullptr;
  TPixelCombineEvent MergeImpasto8 = nullptr;
  TPixelCombineEvent MergeImpasto16 = nullptr;
  TPixelCombineEvent MergeStrokeRGB8 = nullptr;
  TPixelCombineEvent MergeStrokeRGBA8 = nullptr;
  TPixelCombineEvent MergeStrokeRGB16 = nullptr;
  TPixelCombineEvent MergeStrokeRGBA16 = nullptr;
};

// The base set, built on first use (thread-safe) and never changed afterwards.
const TPaintCoreMergeKernels& BaseMergeKernels();
// Builds the base set and the stroke blend table now (the engine's start-up).
void InstallMergeKernels();
void InstallBlendKernels();
// The stroke blend table: [destination format][attribute]; the rows RGB8, RGBA8,
// RGB16 and RGBA16 are filled, column None holds the plain stroke merge.
TPixelCombineEvent StrokeBlendKernel(TTesselColorFormat Format, TPaintCoreStrokeAttribute Attribute);
// The paint data whose stroke opacity (the effect weight) the blend kernels read on
// the calling thread. A stroke binds its own at its start on the thread that paints
// it (every merge of a stroke runs there), so strokes of two engines on two threads
// each see their own; a thread with none bound blends at full weight.
void BindBlendKernels(const TPaintCorePaintData* PaintData);
const TPaintCorePaintData* CurrentPaintData();
// A current set for one stroke or fill.
TPaintCoreMergeKernels SelectMergeKernels(bool TransparencyLocked, TPaintCoreStrokeAttribute Attribute);

// Lerp16(x, y, w) = (x * 32768 + (y - x) * w) >> 15 in 32-bit unsigned arithmetic.
inline uint32_t Lerp16(uint32_t X, uint32_t Y, uint32_t W) { return (X * 32768u + (Y - X) * W) >> 15; }
// The 8-bit mix; w = 0 and w = 255 give the ends exactly.
inline uint32_t Lerp8(uint32_t X, uint32_t Y, uint32_t W) {
  if (W == 0) return X;
  if (W >= 255) return Y;
  return (X * 256u + (Y - X) * W) >> 8;
}

// N div D for N < 2^31 and 0 < D < 2^16, through a double division: the rounded
// quotient lies closer to N / D than 1 / D, so truncating it gives the exact integer
// quotient, at a fraction of the latency of an integer division.
inline uint32_t ExactQuotient(uint32_t N, uint32_t D) {
  return static_cast<uint32_t>(static_cast<double>(N) / static_cast<double>(D));
}

// Entry D = ceil(2^45 / D): M x 2^45 / D is then overestimated by less than
// M / 2^30 <= 1 / D for M <= D <= 32768, which keeps it below the next integer.
extern const std::array<uint64_t, 32769> Reciprocal45Table;
// (M x 32768) div D for 0 < M <= D <= 32768 by one multiplication, equal to
// ExactQuotient(M * 32768, D) without its division's latency.
inline uint32_t ScaledQuotient(uint32_t M, uint32_t D) {
  return static_cast<uint32_t>((uint64_t(M) * Reciprocal45Table[D]) >> 30);
}

// The plain merges of a 16-bit colour, inline for the dab loops. Each equals the
// kernel of the base set for its slot bit for bit (the tests compare them).
inline void LerpRGB16ToRGB16(const TColorRGB16& S, TColorRGB16& D, uint32_t M) {
  if (M >= 32768) {
    D = S;
    return;
  }
  if (M == 0) return;
  D.B = static_cast<uint16_t>(Lerp16(D.B, S.B, M));
  D.G = static_cast<uint16_t>(Lerp16(D.G, S.G, M));
  D.R = static_cast<uint16_t>(Lerp16(D.R, S.R, M));
}

inline void OverRGB16ToRGBA16(const TColorRGB16& S, TColorRGBA16& D, uint32_t M) {
  const uint32_t g = D.A;
  if (M >= 32768 || g == 0) {
    D = TColorRGBA16{S.B, S.G, S.R, static_cast<uint16_t>(M > 32768 ? 32768 : M)};
    return;
  }
  if (g >= 32768) {
    D.B = static_cast<uint16_t>(Lerp16(D.B, S.B, M));
    D.G = static_cast<uint16_t>(Lerp16(D.G, S.G, M));
    D.R = static_cast<uint16_t>(Lerp16(D.R, S.R, M));
    return;
  }
  if (M == 0) return;
  // 0 < M < 32768 and 0 < g < 32768 here, so M <= D <= 32768.
  const uint32_t u = ScaledQuotient(M, M + (((32768 - M) * g) >> 15));
  D.B = static_cast<uint16_t>(Lerp16(D.B, S.B, u));
  D.G = static_cast<uint16_t>(Lerp16(D.G, S.G, u));
  D.R = static_cast<uint16_t>(Lerp16(D.R, S.R, u));
  D.A = static_cast<uint16_t>((((32768 - g) * M) >> 15) + g);
}

// A 16-bit colour into 8-bit pixels: mixed on the 16-bit scale, stored through the
// engine's conversion tables.
template <class TDst>
inline void LerpRGB16ToRGB8(const TColorRGB16& S, TDst& D, uint32_t W) {
  const uint8_t* to8 = Channel16To8Table.data();
  const uint16_t* to16 = Channel8To16Table.data();
  D.B = to8[Lerp16(to16[D.B], S.B, W)];
  D.G = to8[Lerp16(to16[D.G], S.G, W)];
  D.R = to8[Lerp16(to16[D.R], S.R, W)];
}

inline void OverRGB16ToRGBA8(const TColorRGB16& S, TColorRGBA8& D, uint32_t M) {
  const uint8_t* to8 = Channel16To8Table.data();
  const uint32_t g = Channel8To16Table[D.A];
  if (g == 0) {
    D.B = to8[S.B];
    D.G = to8[S.G];
    D.R = to8[S.R];
    D.A = to8[M];
    return;
  }
  if (g == 32768) {
    LerpRGB16ToRGB8(S, D, M);
    return;
  }
  if (M == 0) return;
  const uint32_t alpha = (((32768 - g) * M) >> 15) + g;
  // With 0 < M <= 32768 and 0 < g < 32768 the divisor lies in [M, 32768], where the
  // reciprocal table gives the same quotient without a division.
  const uint32_t d = M + (((32768 - M) * g) >> 15);
  const uint32_t u = M <= 32768 ? ScaledQuotient(M, d) : ExactQuotient(M * 32768u, d);
  LerpRGB16ToRGB8(S, D, u);
  D.A = to8[alpha];
}

// The effect of one stroke attribute on one channel (s stroke, d destination, w weight).
uint16_t StrokeBlend16(TPaintCoreStrokeAttribute Attribute, uint32_t S, uint32_t D, uint32_t W);
uint8_t StrokeBlend8(TPaintCoreStrokeAttribute Attribute, uint32_t S, uint32_t D, uint32_t W);

// Mask-value reader: one brush-mask Word, limited by the selection, to one coverage.
// The Hard kinds take every Word above 0 as 32768 before the selection limits it: a
// flat dab reads its mask hardened without rewriting it, so whatever reads the mask
// afterwards (the impasto) still sees its fall-off.
enum class TPaintCoreMaskValueKind : uint8_t { Plain, Selection8, Selection16, PlainHard, Selection8Hard, Selection16Hard };

constexpr TPaintCoreMaskValueKind HardMaskValueKind(TPaintCoreMaskValueKind Kind) {
  switch (Kind) {
    case TPaintCoreMaskValueKind::Plain: return TPaintCoreMaskValueKind::PlainHard;
    case TPaintCoreMaskValueKind::Selection8: return TPaintCoreMaskValueKind::Selection8Hard;
    case TPaintCoreMaskValueKind::Selection16: return TPaintCoreMaskValueKind::Selection16Hard;
    default: return Kind;
  }
}
using TPaintCoreBrushGetMaskValueProc = bool (*)(const uint8_t*& SelectionPtr, uint16_t* MaskPtr, uint16_t& Value);

template <TPaintCoreMaskValueKind Kind>
inline bool GetMaskValue(const uint8_t*& SelectionPtr, uint16_t* MaskPtr, uint16_t& Value);

struct TPaintCoreBrushMaskValue {
  TPaintCoreBrushGetMaskValueProc FGetProc = nullptr;
  TPaintCoreMaskValueKind Kind = TPaintCoreMaskValueKind::Plain;
  static TPaintCoreBrushMaskValue Create() { return {}; }
  void Initialize(TTesselColorMode Mode, bool HasSelection);
};

// A division table: entry i = Clamp16Bit(Round(i / Divisor x 32768)); all zero for
// divisor 0. Each stroke's paint data owns one, so two documents painting at once
// never rebuild a table the other is reading.
class TPaintCoreDivisionTable {
 public:
  // Rebuilds only when the divisor changes.
  void Update(uint16_t Divisor);
  uint16_t Divisor() const { return FDivisor; }
  const uint16_t* Data() const { return FTable.data(); }
  uint16_t operator[](size_t Index) const { return FTable[Index]; }

 private:
  std::array<uint16_t, 32769> FTable{};
  uint16_t FDivisor = 65535;  // no table built yet
};

// The contrast curve of the grainy hard categories.
const std::array<uint16_t, 32769>& HardContrastTable();

// ---- inline mask readers ------------------------------------------------------------

template <>
inline bool GetMaskValue<TPaintCoreMaskValueKind::Plain>(const uint8_t*&, uint16_t* MaskPtr, uint16_t& Value) {
  Value = *MaskPtr;
  return Value > 0;
}

template <>
inline bool GetMaskValue<TPaintCoreMaskValueKind::PlainHard>(const uint8_t*&, uint16_t* MaskPtr, uint16_t& Value) {
  Value = 32768;
  return *MaskPtr > 0;
}

extern const std::array<uint16_t, 256>& PaintCoreChannel8To16;

// The selection readers clear the mask Words the selection leaves out, so later passes
// of the dab over the same mask (the impasto) stay inside the selection too.
template <int SelectionBytes, bool Hard>
inline bool GetSelectedMaskValue(const uint8_t*& SelectionPtr, uint16_t* MaskPtr, uint16_t& Value) {
  uint32_t s;
  if constexpr (SelectionBytes == 1) {
    s = PaintCoreChannel8To16[*SelectionPtr];
  } else {
    uint16_t sel;
    __builtin_memcpy(&sel, SelectionPtr, 2);
    s = sel;
  }
  const uint32_t m = *MaskPtr;
  SelectionPtr += SelectionBytes;
  if (m > 0 && s > 0) {
    Value = static_cast<uint16_t>(((Hard ? 32768u : m) * s) >> 15);
    return true;
  }
  *MaskPtr = 0;
  return false;
}

template <>
inline bool GetMaskValue<TPaintCoreMaskValueKind::Selection8>(const uint8_t*& SelectionPtr, uint16_t* MaskPtr,
                                                              uint16_t& Value) {
  return GetSelectedMaskValue<1, false>(SelectionPtr, MaskPtr, Value);
}

template <>
inline bool GetMaskValue<TPaintCoreMaskValueKind::Selection16>(const uint8_t*& SelectionPtr, uint16_t* MaskPtr,
                                                               uint16_t& Value) {
  return GetSelectedMaskValue<2, false>(SelectionPtr, MaskPtr, Value);
}

template <>
inline bool GetMaskValue<TPaintCoreMaskValueKind::Selection8Hard>(const uint8_t*& SelectionPtr, uint16_t* MaskPtr,
                                                                  uint16_t& Value) {
  return GetSelectedMaskValue<1, true>(SelectionPtr, MaskPtr, Value);
}

template <>
inline bool GetMaskValue<TPaintCoreMaskValueKind::Selection16Hard>(const uint8_t*& SelectionPtr, uint16_t* MaskPtr,
                                                                   uint16_t& Value) {
  return GetSelectedMaskValue<2, true>(SelectionPtr, MaskPtr, Value);
}

}  // namespace velvorin
