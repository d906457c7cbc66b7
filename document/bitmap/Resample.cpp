/*
 * Resamples one destination piece of a scaled bitmap. The source area referenced by the piece's
 * table entries is read into one packed block. For each destination row, a vertical pass sums the
 * weighted source rows across every column of the block, then a horizontal pass weights those
 * column sums per destination pixel. Both passes use weights that total 256, so results come out
 * scaled by 65536. Formats with alpha are premultiplied once per piece. Finished rows go through
 * LineProc into an output buffer that is written to the destination tiles in one call.
 */
#include "document/bitmap/Resample.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

#include "document/bitmap/AreaReader.h"
#include "document/bitmap/ColorNames.h"
#include "platform/Format.h"
#include "services/StartupShutdown.h"
#include "tessel/InstructionSet.h"
#include "tessel/TileManager.h"

namespace velvorin {

namespace {

using F = TTesselColorFormat;

struct TSpan {
  // These starting values make First > Last when no entry references anything, which Resample
  // checks to skip the piece.
  int32_t First = INT32_MAX;
  int32_t Last = INT32_MIN;
};

// The first and last source positions the entries of [Lo, Hi) reference: the part
// of the source a piece really reads, whatever the two axes' scalings are.
TSpan ReferencedSpan(const TMappingTableEntries& Entries, int32_t Lo, int32_t Hi) {
  TSpan span;
  for (int32_t i = Lo; i < Hi; ++i)
    for (const TMappingTablePoint& p : Entries[size_t(i)]) {
      span.First = std::min(span.First, p.Position);
      span.Last = std::max(span.Last, p.Position);
    }
  return span;
}

// The vertical pass's step for one tap: V[i] += W * S[i] over a row. Integers, so the
// AVX2 build of the same loop (which widens and multiplies eight lanes at once where
// the base build has no 32-bit multiply) gives the same sums.
template <class TValue, class TSum>
[[gnu::always_inline]] inline void AccumulateLoop(TSum* V, const TValue* S, TSum W, int32_t N) {
  for (int32_t i = 0; i < N; ++i) V[i] += W * TSum(S[i]);
}

template <class TValue, class TSum>
void AccumulateRow(TSum* V, const TValue* S, TSum W, int32_t N) {
  AccumulateLoop(V, S, W, N);
}

template <class TValue, class TSum>
[[gnu::target("avx2")]] void AccumulateRowAvx2(TSum* V, const TValue* S, TSum W, int32_t N) {
  AccumulateLoop(V, S, W, N);
}

template <class TValue, class TSum>
using TAccumulateRow = void (*)(TSum* V, const TValue* S, TSum W, int32_t N);

template <class TValue, class TSum>
TAccumulateRow<TValue, TSum> ChooseAccumulateRow() {
  // The choice is made at run time from the processor's instruction set; both builds run the same
  // loop.
  if (InstructionSet() >= TTesselInstructionSet::AVX2) return &AccumulateRowAvx2<TValue, TSum>;
  return &AccumulateRow<TValue, TSum>;
}

// TSum holds the vertical sums: 32 bits when they cannot overflow (the caller
// checks), which lets the column loop run twice as wide.
template <class TChannel, int Channels, bool Alpha, class TSum>
class TPieceResampler {
 public:
  // This is the upper clamp of a channel after resampling.
  static constexpr int64_t Max = sizeof(TChannel) == 1 ? 255 : 32768;

  TPieceResampler(const TPixelBlock& Source, const TMappingTable& Table, const TRect& Piece, int32_t DstLeft,
                  int32_t DstTop)
      : FSource(Source), FTable(Table), FPiece(Piece), FDstLeft(DstLeft), FDstTop(DstTop),
        FColumns(Source.Area.Width()), FVertical(size_t(FColumns) * Channels) {
    // Premultiplication happens once here, before any Row call reads FPremultiplied.
    if constexpr (Alpha) Premultiply();
  }

  // Destination row Y of the piece into Row (Src format, piece width pixels).
  void Row(int32_t Y, TChannel* Row) {
    // The vertical pass fills FVertical for every block column, and then each destination pixel of
    // the piece reads only its own columns from it.
    VerticalPass(FTable.ValuesY()[size_t(Y - FDstTop)]);
    for (int32_t x = FPiece.Left; x < FPiece.Right; ++x, Row += Channels)
      HorizontalPass(FTable.ValuesX()[size_t(x - FDstLeft)], Row);
  }

 private:
  // Colours times alpha, 8-bit products in 16 bits and 16-bit ones in 32, taken once
  // per piece instead of once per row entry that reads the pixel.
  using TPremultiplied = std::conditional_t<sizeof(TChannel) == 1, uint16_t, uint32_t>;

  void Premultiply() {
    const int64_t count = int64_t(FColumns) * FSource.Area.Height();
    FPremultiplied.resize(size_t(count) * Channels);
    const auto* s = reinterpret_cast<const TChannel*>(FSource.Pixels.data());
    TPremultiplied* d = FPremultiplied.data();
    for (int64_t i = 0; i < count; ++i, s += Channels, d += Channels) {
      // Alpha is the last channel.
      const TPremultiplied a = s[Channels - 1];
      for (int c = 0; c < Channels - 1; ++c) d[c] = TPremultiplied(s[c] * a);
      d[Channels - 1] = a;
    }
  }

  template <class TValue>
  void Accumulate(const TValue* S, TSum W) {
    if constexpr (std::is_same_v<TValue, TChannel>)
      FAccumulateSource(FVertical.data(), S, W, FColumns * Channels);
    else
      FAccumulatePremultiplied(FVertical.data(), S, W, FColumns * Channels);
  }

  void VerticalPass(const TMappingTableEntry& Entry) {
    // The sums start from zero for each destination row.
    std::fill(FVertical.begin(), FVertical.end(), 0);
    for (const TMappingTablePoint& p : Entry) {
      // Source rows are addressed relative to the block's top, since the block holds only the
      // referenced area.
      const int64_t row = int64_t(p.Position - FSource.Area.Top) * FColumns * Channels;
      if constexpr (Alpha)
        Accumulate(FPremultiplied.data() + row, p.Weight);
      else
        Accumulate(reinterpret_cast<const TChannel*>(FSource.Pixels.data()) + row, p.Weight);
    }
  }

  void HorizontalPass(const TMappingTableEntry& Entry, TChannel* Out) const {
    int64_t sum[Channels] = {};
    for (const TMappingTablePoint& p : Entry) {
      // Source positions become offsets within FVertical relative to the block's left edge.
      const TSum* v = FVertical.data() + int64_t(p.Position - FSource.Area.Left) * Channels;
      for (int c = 0; c < Channels; ++c) sum[c] += int64_t(p.Weight) * v[c];
    }
    if constexpr (Alpha) {
      // Alpha sums carry 256 from each pass, so shifting right by 16 brings them back to channel
      // range.
      const int64_t a = std::clamp<int64_t>(sum[Channels - 1] >> 16, 0, Max);
      // A pixel without coverage carries no colour.
      if (a == 0 || sum[Channels - 1] <= 0) {
        for (int c = 0; c < Channels; ++c) Out[c] = 0;
        return;
      }
      for (int c = 0; c < Channels - 1; ++c)
        Out[c] = TChannel(std::clamp<int64_t>(std::max<int64_t>(sum[c], 0) / sum[Channels - 1], 0, Max));
      Out[Channels - 1] = TChannel(a);
    } else {
      // Negative lobes can overshoot the channel's range on sharp edges.
      for (int c = 0; c < Channels; ++c) Out[c] = TChannel(std::clamp<int64_t>(sum[c] >> 16, 0, Max));
    }
  }

  const TPixelBlock& FSource;
  const TMappingTable& FTable;
  TRect FPiece;
  int32_t FDstLeft, FDstTop;
  int32_t FColumns;
  std::vector<TSum> FVertical;
  std::vector<TPremultiplied> FPremultiplied;
  const TAccumulateRow<TChannel, TSum> FAccumulateSource = ChooseAccumulateRow<TChannel, TSum>();
  const TAccumulateRow<TPremultiplied, TSum> FAccumulatePremultiplied = ChooseAccumulateRow<TPremultiplied, TSum>();
};

// What resampling an area of one colour gives: the colour itself (the weights of
// each pass add up to 256), without colour where there is no coverage.
void UniformPixel(F Format, uint8_t (&Pixel)[8]) {
  // A fully transparent uniform colour is zeroed completely, matching what HorizontalPass gives an
  // uncovered pixel.
  if (Format == F::RGBA8 && Pixel[3] == 0) std::memset(Pixel, 0, 4);
  if (Format == F::RGBA16 && (Pixel[6] | Pixel[7]) == 0) std::memset(Pixel, 0, 8);
}

// The largest sum of weight magnitudes of the row entries of [Lo, Hi).
int64_t LargestWeightSum(const TMappingTableEntries& Entries, int32_t Lo, int32_t Hi) {
  int64_t largest = 0;
  for (int32_t i = Lo; i < Hi; ++i) {
    int64_t sum = 0;
    // Magnitudes are summed because negative weights can push the sum either way.
    for (const TMappingTablePoint& p : Entries[size_t(i)]) sum += p.Weight < 0 ? -int64_t(p.Weight) : p.Weight;
    largest = std::max(largest, sum);
  }
  return largest;
}

template <class TChannel, int Channels, bool Alpha, class TSum>
void ResampleRowsIn(const TPixelBlock& Source, const TMappingTable& Table, const TRect& Piece, const TRect& DstRect,
                    const std::function<void(int32_t Y, const uint8_t* Row)>& Emit) {
  TPieceResampler<TChannel, Channels, Alpha, TSum> resampler(Source, Table, Piece, DstRect.Left, DstRect.Top);
  std::vector<TChannel> row(size_t(Piece.Width()) * Channels);
  // Rows are produced in order, and each one reuses the same buffer before Emit returns.
  for (int32_t y = Piece.Top; y < Piece.Bottom; ++y) {
    resampler.Row(y, row.data());
    Emit(y, reinterpret_cast<const uint8_t*>(row.data()));
  }
}

template <class TChannel, int Channels, bool Alpha>
void ResampleRows(const TPixelBlock& Source, const TMappingTable& Table, const TRect& Piece, const TRect& DstRect,
                  const std::function<void(int32_t Y, const uint8_t* Row)>& Emit) {
  constexpr int64_t max = sizeof(TChannel) == 1 ? 255 : 32768;
  constexpr int64_t product = Alpha ? max * max : max;
  const int64_t weights = LargestWeightSum(Table.ValuesY(), Piece.Top - DstRect.Top, Piece.Bottom - DstRect.Top);
  // This bounds the vertical sum. For example, RGBA8 gives 256 * 65025 = 16,646,400, which fits 32
  // bits. RGBA16 gives 256 * 2^30, which needs 64 bits. Gray16 gives 256 * 32768 = 2^23, which
  // fits.
  if (weights * product < (int64_t(1) << 31))
    ResampleRowsIn<TChannel, Channels, Alpha, int32_t>(Source, Table, Piece, DstRect, Emit);
  else
    ResampleRowsIn<TChannel, Channels, Alpha, int64_t>(Source, Table, Piece, DstRect, Emit);
}

void ResampleSource(F Format, const TPixelBlock& Source, const TMappingTable& Table, const TRect& Piece,
                    const TRect& DstRect, const std::function<void(int32_t Y, const uint8_t* Row)>& Emit) {
  switch (Format) {
    case F::Gray8: ResampleRows<uint8_t, 1, false>(Source, Table, Piece, DstRect, Emit); break;
    // Impasto formats are resampled as three plain channels.
    case F::RGB8:
    case F::Impasto8: ResampleRows<uint8_t, 3, false>(Source, Table, Piece, DstRect, Emit); break;
    case F::RGBA8: ResampleRows<uint8_t, 4, true>(Source, Table, Piece, DstRect, Emit); break;
    case F::Gray16: ResampleRows<uint16_t, 1, false>(Source, Table, Piece, DstRect, Emit); break;
    case F::RGB16:
    case F::Impasto16: ResampleRows<uint16_t, 3, false>(Source, Table, Piece, DstRect, Emit); break;
    case F::RGBA16: ResampleRows<uint16_t, 4, true>(Source, Table, Piece, DstRect, Emit); break;
    default: break;
  }
}

}  // namespace

TResampleArguments TResampleArguments::Create(const TMappingTable& AMapping, const TRect& ASrcRect,
                                              const TRect& ADstRect) {
  TResampleArguments args;
  // Only the address is kept, so the table has to outlive the arguments.
  args.Mapping = &AMapping;
  args.Scale = AMapping.Scaling();
  args.Quality = AMapping.Quality();
  args.SrcRect = ASrcRect;
  args.DstRect = ADstRect;
  args.Oversize = AMapping.Oversize();
  return args;
}

void TResample::Resample(TTesselBitmap& Dst, const TRect& Piece, TTesselBitmap& Src, const TResampleArguments& Args,
                         TLineCombineEvent LineProc) {
  const TTesselColorMode mode = Src.ColorMode();
  if (mode != TTesselColorMode::RGB8 && mode != TTesselColorMode::RGB16)
    throw ENotImplemented(Format("Unknown mode %s", ColorModeName(mode)));
  const TMappingTable& table = *Args.Mapping;
  if (Piece.IsEmpty() || !LineProc) return;
  const int32_t dstLeft = Args.DstRect.Left, dstTop = Args.DstRect.Top;
  // Piece indices are converted to table indices relative to DstRect's corner.
  const TSpan xs = ReferencedSpan(table.ValuesX(), Piece.Left - dstLeft, Piece.Right - dstLeft);
  const TSpan ys = ReferencedSpan(table.ValuesY(), Piece.Top - dstTop, Piece.Bottom - dstTop);
  if (xs.First > xs.Last || ys.First > ys.Last) return;
  // The piece's source pixels: the referenced area read as one packed block.
  TPixelBlock source;
  source.Area = TRect{xs.First, ys.First, xs.Last + 1, ys.Last + 1};
  source.Bpp = Src.Bpp();

  const int32_t dstBpp = Dst.Bpp();
  const int64_t outStride = int64_t(Piece.Width()) * dstBpp;
  // The output holds the whole piece at its packed width, in Dst's format.
  std::vector<uint8_t> output(size_t(outStride) * Piece.Height());
  const uint16_t alpha = Src.RealAlpha();
  // An unwritten source area is one uniform colour, so every row is that colour and resampling is
  // skipped.
  if (TBitmapAreaReader::Unwritten(Src, source.Area)) {
    uint8_t pixel[8];
    TBitmapAreaReader::FillPixel(Src, pixel);
    UniformPixel(Src.ColorFormat(), pixel);
    std::vector<uint8_t> row(size_t(Piece.Width()) * source.Bpp);
    for (int32_t x = 0; x < Piece.Width(); ++x) std::memcpy(&row[size_t(x) * source.Bpp], pixel, size_t(source.Bpp));
    for (int32_t y = 0; y < Piece.Height(); ++y)
      LineProc(row.data(), output.data() + outStride * y, uint32_t(Piece.Width()), alpha, nullptr);
  } else {
    source.Read(Src, source.Area);
    ResampleSource(Src.ColorFormat(), source, table, Piece, Args.DstRect, [&](int32_t Y, const uint8_t* Row) {
      // Rows are placed by their offset from the piece's top.
      LineProc(Row, output.data() + outStride * (Y - Piece.Top), uint32_t(Piece.Width()), alpha, nullptr);
    });
  }
  // Right and bottom are passed as the last included pixel, so 1 is subtracted from each.
  Dst.TileManager()->WriteTileData(Piece.Left, Piece.Top, Piece.Right - 1, Piece.Bottom - 1, output.data(), outStride);
}

}  // namespace velvorin
