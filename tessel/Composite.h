#pragma once
// Compositor dispatch: two process-wide tables of plain procedures, indexed by source
// colour format, target colour format and blend mode, through which every place in the
// engine combines pixels of one format into another. One table combines a single pixel,
// the other a run of packed pixels. The tables are built once, on first use, and are
// read-only afterwards, so pool workers call the procedures without locks.
#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "tessel/Bitmap.h"
#include "tessel/ColorTypes.h"

namespace velvorin {

// The procedure types TPixelCombineEvent and TLineCombineEvent come from tessel/Bitmap.h.

inline constexpr std::size_t CompositeCellCount =
    std::size_t(TesselColorFormatCount) * TesselColorFormatCount * TesselBlendModeCount;

// Flat index (source * 9 + target) * 35 + mode.
constexpr std::size_t CompositeIndex(TTesselColorFormat Source, TTesselColorFormat Target,
                                     TTesselBlendMode Mode) {
  return (std::size_t(Source) * TesselColorFormatCount + std::size_t(Target)) *
             TesselBlendModeCount +
         std::size_t(Mode);
}

// The defaults of every cell: they leave the destination unchanged.
void CompositePixelNone(const void* F, void* B, uint16_t M, TTesselPersistent* Data);
void CompositeLineNone(const void* Src, void* Dst, uint32_t Count, uint16_t M,
                       TTesselPersistent* Data);

// Both tables while they are being filled. Registration routines write only cells of
// their own source format.
struct TCompositeTables {
  std::array<TPixelCombineEvent, CompositeCellCount> Pixel;
  std::array<TLineCombineEvent, CompositeCellCount> Line;
  // Line procedures onto a destination of zeros (a cleared tile): each writes every
  // pixel of its run as the cell's line procedure would over zeros, without reading
  // the destination, so a tile its first layer covers need not be cleared first. Only
  // cells where that pays have one; the others hold nullptr.
  std::array<TLineCombineEvent, CompositeCellCount> LineOntoClear;

  void SetPixel(TTesselColorFormat Source, TTesselColorFormat Target, TTesselBlendMode Mode,
                TPixelCombineEvent Proc) {
    Pixel[CompositeIndex(Source, Target, Mode)] = Proc;
  }
  void SetLine(TTesselColorFormat Source, TTesselColorFormat Target, TTesselBlendMode Mode,
               TLineCombineEvent Proc) {
    Line[CompositeIndex(Source, Target, Mode)] = Proc;
  }
  void SetLineOntoClear(TTesselColorFormat Source, TTesselColorFormat Target, TTesselBlendMode Mode,
                        TLineCombineEvent Proc) {
    LineOntoClear[CompositeIndex(Source, Target, Mode)] = Proc;
  }
  void Set(TTesselColorFormat Source, TTesselColorFormat Target, TTesselBlendMode Mode,
           TPixelCombineEvent PixelProc, TLineCombineEvent LineProc) {
    SetPixel(Source, Target, Mode, PixelProc);
    SetLine(Source, Target, Mode, LineProc);
  }
};

// Sets all cells of the pixel and line tables to the do-nothing procedures, and every
// cell onto clear to nullptr.
void InitCompositeTables(TCompositeTables& Tables);
// InitCompositeTables, then the registration routine of each source format in the order
// Gray8, Gray16, RGB8, RGB16, RGBA8, RGBA16, Impasto8, Impasto16. The routine of source
// format X is `void RegisterCompositeX(TCompositeTables&)`, declared in
// tessel/CompositeX.h.
// Vector line procedures are chosen for the instruction-set level in force
// (tessel/InstructionSet.h).
void RegisterCompositeFunctions(TCompositeTables& Tables);

// The process-wide tables, built by RegisterCompositeFunctions on first use.
const TCompositeTables& CompositeTables();

// Read access in the shape of the original arrays: CompositePixelProcs(Src, Dst, Mode) or
// CompositePixelProcs[flat index]. Out-of-range formats or modes give the do-nothing cell.
template <bool IsLine>
struct TCompositeProcs {
  using TEvent = std::conditional_t<IsLine, TLineCombineEvent, TPixelCombineEvent>;
  TEvent operator[](std::size_t Index) const {
    const auto& tables = CompositeTables();
    if (Index >= CompositeCellCount) {
      if constexpr (IsLine) return &CompositeLineNone; else return &CompositePixelNone;
    }
    if constexpr (IsLine) return tables.Line[Index]; else return tables.Pixel[Index];
  }
  TEvent operator()(TTesselColorFormat Source, TTesselColorFormat Target,
                    TTesselBlendMode Mode) const {
    if (unsigned(Source) >= unsigned(TesselColorFormatCount) ||
        unsigned(Target) >= unsigned(TesselColorFormatCount) ||
        unsigned(Mode) >= unsigned(TesselBlendModeCount))
      return (*this)[CompositeCellCount];
    return (*this)[CompositeIndex(Source, Target, Mode)];
  }
};
inline constexpr TCompositeProcs<false> CompositePixelProcs{};
inline constexpr TCompositeProcs<true> CompositeLineProcs{};

// The cell's line procedure onto a destination of zeros; nullptr when it has none (the
// caller clears the destination and takes the line procedure).
TLineCombineEvent CompositeLineOntoClearProc(TTesselColorFormat Source, TTesselColorFormat Target,
                                             TTesselBlendMode Mode);

// ---- Building blocks for the per-source modules --------------------------------------
// A kernel is a type with `static void Combine(const TSource& F, TTarget& B, uint16_t M)`.
// Line procedures run the kernel inline over the run, so the call is paid once per run;
// both are flattened so that no helper of a kernel stays a call.

template <class TSource, class TTarget, class TKernel>
[[gnu::flatten]] void CombinePixelWith(const void* F, void* B, uint16_t M, TTesselPersistent*) {
  TKernel::Combine(*static_cast<const TSource*>(F), *static_cast<TTarget*>(B), M);
}

template <class TSource, class TTarget, class TKernel>
[[gnu::flatten]] void CombineLineWith(const void* Src, void* Dst, uint32_t Count, uint16_t M,
                     TTesselPersistent*) {
  const auto* s = static_cast<const TSource*>(Src);
  auto* d = static_cast<TTarget*>(Dst);
  for (uint32_t i = 0; i < Count; ++i) TKernel::Combine(s[i], d[i], M);
}

// A kernel's line procedure onto zeros: each pixel is what the kernel makes of a zero
// pixel, and the destination is only written.
template <class TSource, class TTarget, class TKernel>
[[gnu::flatten]] void CombineLineOntoClearWith(const void* Src, void* Dst, uint32_t Count, uint16_t M,
                                               TTesselPersistent*) {
  const auto* s = static_cast<const TSource*>(Src);
  auto* d = static_cast<TTarget*>(Dst);
  for (uint32_t i = 0; i < Count; ++i) {
    TTarget b{};
    TKernel::Combine(s[i], b, M);
    d[i] = b;
  }
}

// Writes the pixel and line procedure of one kernel into a cell (only the line table when
// LineOnly).
template <class TSource, class TTarget, class TKernel>
void SetCompositeCell(TCompositeTables& Tables, TTesselColorFormat Source,
                      TTesselColorFormat Target, TTesselBlendMode Mode, bool LineOnly = false) {
  if (!LineOnly) Tables.SetPixel(Source, Target, Mode, &CombinePixelWith<TSource, TTarget, TKernel>);
  Tables.SetLine(Source, Target, Mode, &CombineLineWith<TSource, TTarget, TKernel>);
}

// The same for every mode from First to Last, with a kernel template over the mode.
template <class TSource, class TTarget, template <TTesselBlendMode> class TKernel,
          TTesselBlendMode First, TTesselBlendMode Last>
void SetCompositeModes(TCompositeTables& Tables, TTesselColorFormat Source,
                       TTesselColorFormat Target, bool LineOnly = false) {
  constexpr std::size_t first = std::size_t(First);
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (SetCompositeCell<TSource, TTarget, TKernel<TTesselBlendMode(first + I)>>(
         Tables, Source, Target, TTesselBlendMode(first + I), LineOnly),
     ...);
  }(std::make_index_sequence<std::size_t(Last) - first + 1>());
}

}  // namespace velvorin
