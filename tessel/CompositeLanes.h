#pragma once
// Runs of pixels composited several at a time in GCC vector types. A kernel is written
// once for N pixels and inlined into each line procedure: with the SSE2 width it
// compiles to SSE2, inside an AVX2 procedure with twice the width to AVX2. Only blocks
// whose destinations are all opaque take the vector body; the others, and the tail,
// take the kernel's pixel rule, so every run gives the pixel rule's bits.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "tessel/CompositeHelper.h"
#include "tessel/InstructionSet.h"

namespace velvorin::lanes {

template <class T, int Count>
struct TVector {
  typedef T Type __attribute__((vector_size(sizeof(T) * Count)));
};

template <class V>
using TElement = std::remove_cvref_t<decltype(V{}[0])>;

// Each pixel's alpha (its fourth lane) in all four of its lanes.
template <class V, std::size_t... I>
[[gnu::always_inline]] inline V AlphaOf(V Pixels, std::index_sequence<I...>) {
  return __builtin_shufflevector(Pixels, Pixels, (I / 4 * 4 + 3)...);
}

// All ones in the lanes where Difference is negative as a signed value, else zero:
// selections go by mask, since the processors compare unsigned lanes only slowly.
template <class V>
[[gnu::always_inline]] inline V NegativeMask(V Difference) {
  using TSigned = std::make_signed_t<TElement<V>>;
  typedef TSigned S __attribute__((vector_size(sizeof(V))));
  return V(S(Difference) >> (8 * sizeof(TSigned) - 1));
}

// Count pixels of S composited onto D. TKernel has the pixel rule
// `static void Combine(const TPixel&, TPixel&, uint32_t M)` and the block body
// `static V Block(V D, V F, V Alpha, uint32_t M)` over widened lanes (TWide) of N
// pixels whose destinations are all opaque; the body's alpha lanes are ignored.
template <class TPixel, class TWide, int N, class TKernel>
[[gnu::always_inline]] inline void Run(const TPixel* S, TPixel* D, uint32_t Count, uint32_t M) {
  using TChannel = std::remove_cvref_t<decltype(TPixel::A)>;
  using TNarrow = typename TVector<TChannel, 4 * N>::Type;
  using TLanes = typename TVector<TWide, 4 * N>::Type;
  constexpr uint32_t full = TPixelTraits<TPixel>::Full;
  uint32_t i = 0;
  for (; i + N <= Count; i += N) {
    bool opaque = true;
    uint32_t above = 0;
    for (int k = 0; k < N; ++k) opaque &= D[i + k].A >= full, above |= S[i + k].A;
    if (above == 0) continue;  // nothing to lay over
    if (!opaque) {
      for (int k = 0; k < N; ++k) TKernel::Combine(S[i + k], D[i + k], M);
      continue;
    }
    TNarrow s, d;
    std::memcpy(&s, S + i, sizeof s);
    std::memcpy(&d, D + i, sizeof d);
    const TLanes f = __builtin_convertvector(s, TLanes);
    const TLanes below = __builtin_convertvector(d, TLanes);
    TNarrow result = __builtin_convertvector(
        TKernel::Block(below, f, AlphaOf(f, std::make_index_sequence<4 * N>()), M), TNarrow);
    for (int k = 3; k < 4 * N; k += 4) result[k] = TChannel(full);
    std::memcpy(D + i, &result, sizeof result);
  }
  for (; i < Count; ++i) TKernel::Combine(S[i], D[i], M);
}

template <class TPixel, class TWide, int N, class TKernel>
void LineSse2(const void* Src, void* Dst, uint32_t Count, uint16_t M, TTesselPersistent*) {
  Run<TPixel, TWide, N, TKernel>(static_cast<const TPixel*>(Src), static_cast<TPixel*>(Dst), Count, M);
}

template <class TPixel, class TWide, int N, class TKernel>
[[gnu::target("avx2")]] void LineAvx2(const void* Src, void* Dst, uint32_t Count, uint16_t M, TTesselPersistent*) {
  Run<TPixel, TWide, 2 * N, TKernel>(static_cast<const TPixel*>(Src), static_cast<TPixel*>(Dst), Count, M);
}

// The TPixel-onto-TPixel line cells of Modes at the level in force: N pixels a block
// with SSE2, twice as many with AVX2.
template <class TPixel, class TWide, int N, template <TTesselBlendMode> class TKernel, TTesselBlendMode... Modes>
void RegisterLines(TCompositeTables& Tables) {
#if defined(__x86_64__)
  constexpr TTesselColorFormat format = TPixelTraits<TPixel>::Format;
  const TTesselInstructionSet level = InstructionSet();
  if (level >= TTesselInstructionSet::SSE2)
    (Tables.SetLine(format, format, Modes, &LineSse2<TPixel, TWide, N, TKernel<Modes>>), ...);
  if (level >= TTesselInstructionSet::AVX2)
    (Tables.SetLine(format, format, Modes, &LineAvx2<TPixel, TWide, N, TKernel<Modes>>), ...);
#endif
}

}  // namespace velvorin::lanes
