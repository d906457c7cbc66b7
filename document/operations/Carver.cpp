/*
 * Resizes a picture along precomputed seams. CarveSeams walks each frame row of the original,
 * either dropping the cells whose seam number is within the removal count or writing an extra
 * pixel after the cells within the insertion count. MixPixels makes that extra pixel from a cell
 * and its right neighbour, using the rule for the format. Frame rows are picture rows when the
 * direction is Horizontal and picture columns otherwise.
 */
#include "document/operations/Carver.h"

#include <algorithm>
#include <cstring>

#include "tessel/Tile.h"

namespace velvorin {

namespace {

// Every channel the mean of P and Q rounded down, at the channel scale 2^Shift.
template <class TChannel, int Channels, int Shift>
void MeanMix(const uint8_t* P, const uint8_t* Q, uint8_t* Out) {
  const auto* p = reinterpret_cast<const TChannel*>(P);
  const auto* q = reinterpret_cast<const TChannel*>(Q);
  auto* o = reinterpret_cast<TChannel*>(Out);
  constexpr int32_t S = 1 << Shift;
  // The expression equals (p + q) * S / 2, which is never negative, so the shift rounds down; for
  // example, 8-bit p = 10, q = 13 gives (2560 + 384) >> 8 = 11.
  for (int i = 0; i < Channels; ++i) o[i] = TChannel((int32_t(p[i]) * S + (int32_t(q[i]) - p[i]) * (S / 2)) >> Shift);
}

// Q laid over P with half of Q's alpha. Alpha at index AlphaIndex, the other two or
// three channels mixed; S = 2^Shift, Full the opaque alpha.
template <class TChannel, int Channels, int AlphaIndex, int Shift, int32_t Full>
void HalfOverMix(const uint8_t* P, const uint8_t* Q, uint8_t* Out) {
  const auto* p = reinterpret_cast<const TChannel*>(P);
  const auto* q = reinterpret_cast<const TChannel*>(Q);
  auto* o = reinterpret_cast<TChannel*>(Out);
  constexpr int32_t S = 1 << Shift;
  std::memcpy(o, p, sizeof(TChannel) * Channels);
  // A fully transparent Q leaves the copy of P untouched.
  if (q[AlphaIndex] == 0) return;
  const int32_t f = q[AlphaIndex] >> 1;
  const int32_t e = p[AlphaIndex];
  // Over a transparent P, the result is Q carrying the halved alpha f.
  if (e == 0) {
    std::memcpy(o, q, sizeof(TChannel) * Channels);
    o[AlphaIndex] = TChannel(f);
    return;
  }
  int32_t w = f;
  // An opaque P keeps its alpha and blends toward Q by weight f; otherwise the alpha follows the
  // over rule and w becomes f divided by that new alpha.
  if (e != Full) {
    o[AlphaIndex] = TChannel(e + (((S - e) * f) >> Shift));
    // At Shift 8 with e = 128 and f = 64, the alpha is 128 + 32 = 160 and w = 16384 / (64 + 96) =
    // 102, so Q supplies about 40% of the colour.
    w = (f * S) / (f + (((S - f) * e) >> Shift));
  }
  for (int i = 0; i < Channels; ++i)
    if (i != AlphaIndex) o[i] = TChannel((int32_t(p[i]) * S + w * (int32_t(q[i]) - p[i])) >> Shift);
}

}  // namespace

void MixPixels(const uint8_t* P, const uint8_t* Q, uint8_t* Out, TTesselColorFormat Format) {
  switch (Format) {
    case TTesselColorFormat::Gray8: return MeanMix<uint8_t, 1, 8>(P, Q, Out);
    case TTesselColorFormat::RGB8: return MeanMix<uint8_t, 3, 8>(P, Q, Out);
    case TTesselColorFormat::Gray16: return MeanMix<uint16_t, 1, 15>(P, Q, Out);
    case TTesselColorFormat::RGB16: return MeanMix<uint16_t, 3, 15>(P, Q, Out);
    case TTesselColorFormat::RGBA8: return HalfOverMix<uint8_t, 4, 3, 8, 255>(P, Q, Out);
    case TTesselColorFormat::Impasto8: return HalfOverMix<uint8_t, 3, 2, 8, 255>(P, Q, Out);
    case TTesselColorFormat::RGBA16: return HalfOverMix<uint16_t, 4, 3, 15, 32768>(P, Q, Out);
    case TTesselColorFormat::Impasto16: return HalfOverMix<uint16_t, 3, 2, 15, 32768>(P, Q, Out);
    // Formats without a rule give a zeroed pixel of the format's size.
    default: std::memset(Out, 0, size_t(ColorFormatBpp(Format))); return;
  }
}

void CarveSeams(TProxyPixelMap& Source, TProxyPixelMap& Dest, const TSeams& Seams, TProcessProgress& Progress) {
  const bool across = Seams.Direction() == TSeamsDirection::Horizontal;
  const int32_t length = across ? Dest.Width() : Dest.Height();
  const int32_t orig = Seams.OrigWidth();
  // A negative delta removes that many seams and a positive one inserts that many, capped at the
  // number of seams computed; zero leaves Dest untouched.
  const int32_t delta = std::min(length - orig, Seams.Computed());
  if (delta == 0) return;
  const int32_t bpp = Source.Bpp();
  const TTesselColorFormat format = Source.ColorFormat();
  uint8_t cell[TesselTileMaxBpp], next[TesselTileMaxBpp], mixed[TesselTileMaxBpp];
  // Frame cell (Column, Row) is picture pixel (Column, Row) across, (Row, Column) down.
  auto read = [&](int32_t Column, int32_t Row, uint8_t* Pixel) {
    std::memcpy(Pixel, across ? Source.PixelAt(Column, Row) : Source.PixelAt(Row, Column), size_t(bpp));
  };
  auto write = [&](int32_t Column, int32_t Row, const uint8_t* Pixel) {
    // Cells past the destination length are discarded, so insertions never write beyond Dest.
    if (Column < length) std::memcpy(across ? Dest.PixelAt(Column, Row) : Dest.PixelAt(Row, Column), Pixel, size_t(bpp));
  };
  for (int32_t r = 0; r < Seams.OrigHeight(); ++r) {
    const int16_t* seam = Seams.Row(r);
    int32_t out = 0;
    for (int32_t c = 0; c < orig; ++c) {
      const int32_t n = seam[c];
      if (delta < 0) {
        // Seams numbered 1 to -delta are removed; with delta -2, cells numbered 1 and 2 are
        // dropped while cells numbered 0 and 3 stay.
        if (n != 0 && n <= -delta) continue;
        read(c, r, cell);
        write(out++, r, cell);
        continue;
      }
      read(c, r, cell);
      write(out++, r, cell);
      // A cell on seams 1 to delta is followed by an inserted pixel that mixes it with its right
      // neighbour, or repeats it when it is the last cell of the row.
      if (n < 1 || n > delta) continue;
      if (c + 1 < orig) {
        read(c + 1, r, next);
        MixPixels(cell, next, mixed, format);
        write(out++, r, mixed);
      } else {
        write(out++, r, cell);
      }
    }
    // The progress advances by one step per frame row.
    Progress.Step();
  }
}

}  // namespace velvorin
