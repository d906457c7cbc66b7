/*
 * Recolours a pixel layer by luminance through a gradient. Map samples the gradient once into a
 * table indexed by luminance, with 256 entries for 8-bit formats and 32769 for 16-bit ones. It
 * then hands a per-piece callback to the bitmap iterator, which reads and writes the layer in
 * place on several threads. With a selection, the iterator blends the result through the selection
 * mask, placed at the offset between layer and selection.
 */
#include "document/operations/GradientMapper.h"

#include <cmath>
#include <vector>

#include "document/bitmap/Iterator.h"
#include "document/operations/GradientRenderer.h"
#include "tessel/SelectionMask.h"

namespace velvorin {

namespace {

// Entry i of an N-entry table holds the gradient at i / (N - 1) (the renderer's
// axis of an N-wide box ends at N - 1).
template <class TColor>
std::vector<TColor> LookupTable(const TGradientData& Gradient, const TColorRGBA16& StartColor,
                                const TColorRGBA16& StopColor, int32_t N, double Scale) {
  TGradientRenderer renderer(Gradient, TGradientColor::FromRGBA16(StartColor), TGradientColor::FromRGBA16(StopColor),
                             0, 0, N, 1, 0, false, TGradientType::Linear);
  std::vector<TColor> table(static_cast<size_t>(N));
  using TChannel = decltype(TColor::B);
  for (int32_t i = 0; i < N; ++i) {
    const TGradientColor c = renderer.GetColorAt(i, 0);
    // Scale maps the 0..1 float channels onto the channel range, 255 or 32768, rounded to nearest.
    table[size_t(i)] = TColor{TChannel(std::nearbyint(c.B * Scale)), TChannel(std::nearbyint(c.G * Scale)),
                              TChannel(std::nearbyint(c.R * Scale)), TChannel(std::nearbyint(c.A * Scale))};
  }
  return table;
}

// Recolours Count pixels of Bpp bytes (3 or 4 channels of TChannel) in place.
template <class TColor, class TChannel, int Channels>
void MapPixels(uint8_t* Pixels, int32_t Count, const std::vector<TColor>& Table) {
  auto* p = reinterpret_cast<TChannel*>(Pixels);
  for (int32_t i = 0; i < Count; ++i, p += Channels) {
    // A fully transparent pixel keeps its colour. Alpha is never written in either case.
    if (Channels == 4 && p[3] == 0) continue;
    uint32_t l;
    // The weights sum to the scale, so white lands on the last table entry. For 8 bits, 255 × 256
    // >> 8 = 255, the last of 256 entries; for 16 bits, 32768 × 32768 >> 15 = 32768, the last of
    // 32769. The weights also treat p[2] as red and p[0] as blue.
    if constexpr (sizeof(TChannel) == 1)
      l = (61u * p[2] + 174u * p[1] + 21u * p[0]) >> 8;
    else
      l = (7839u * p[2] + 22230u * p[1] + 2699u * p[0]) >> 15;
    const TColor& e = Table[l];
    // Where the gradient is fully transparent, the pixel stays as it was.
    if (e.A == 0) continue;
    p[0] = e.B;
    p[1] = e.G;
    p[2] = e.R;
  }
}

}  // namespace

TGradientMapper::TGradientMapper(TDocumentData* Document, int32_t LayerIndex)
    : FDocument(Document), FLayer(Document->Layer()->GetLayer(LayerIndex)) {}

bool TGradientMapper::Map(const TGradientData& Gradient, const TColorRGBA16& StartColor,
                          const TColorRGBA16& StopColor) {
  // Only pixel layers are mapped; any other style returns false untouched.
  if (!FLayer || FLayer->Style() != TLayerStyle::Pixel) return false;
  TTesselBitmap* pixel = FLayer->Pixel();
  TSelectionAccess* selection = FDocument->Selection();
  const bool masked = selection->IsPresent();
  // With a selection, only the selection's bounds, rounded into layer coordinates, are processed.
  const TRect area = masked ? RoundedRect(selection->LocationToLayer(FLayer)) : pixel->BoundsRect();
  // An empty area counts as success with nothing done.
  if (area.IsEmpty()) return true;
  FProgress.Init(TBitmapIterator::Clips(area));
  const TTesselColorFormat format = pixel->ColorFormat();
  const bool eight = format == TTesselColorFormat::RGB8 || format == TTesselColorFormat::RGBA8;
  const bool alpha = format == TTesselColorFormat::RGBA8 || format == TTesselColorFormat::RGBA16;
  // Only the table for the layer's depth is built; the other stays empty.
  const std::vector<TColorRGBA8> table8 =
      eight ? LookupTable<TColorRGBA8>(Gradient, StartColor, StopColor, 256, 255) : std::vector<TColorRGBA8>{};
  const std::vector<TColorRGBA16> table16 =
      eight ? std::vector<TColorRGBA16>{} : LookupTable<TColorRGBA16>(Gradient, StartColor, StopColor, 32769, 32768);
  const TBitmapIteratorProcedure proc = [&](TRect Piece, TTesselBuffer& Buffer) {
    uint8_t* data = Buffer.Bits();
    // The buffer is treated as Piece.Width() × Piece.Height() pixels laid out one after another.
    const int32_t count = Piece.Width() * Piece.Height();
    if (eight && alpha) MapPixels<TColorRGBA8, uint8_t, 4>(data, count, table8);
    else if (eight) MapPixels<TColorRGBA8, uint8_t, 3>(data, count, table8);
    else if (alpha) MapPixels<TColorRGBA16, uint16_t, 4>(data, count, table16);
    else MapPixels<TColorRGBA16, uint16_t, 3>(data, count, table16);
    // One progress step per piece, matching the Clips count given to Init.
    FProgress.Step();
  };
  const TBitmapIteratorProcessModes modes{TBitmapIteratorProcessMode::Read, TBitmapIteratorProcessMode::Write};
  if (!masked) {
    TBitmapIterator::Process(pixel, pixel, area, TTesselParallelMode::MultiThreaded, modes, proc);
    return true;
  }
  // Where the layer area lies in the mask.
  const TFloatRect& s = selection->Location();
  const TFloatRect& l = FLayer->Location();
  // The mask's x equals the layer x plus the rounded layer-to-selection offset. For a layer at
  // Left 10.4, a selection at Left 4 and area.Left 0, maskArea starts at x = 6.
  const int32_t mx = area.Left + int32_t(std::lround(l.Left - s.Left));
  const int32_t my = area.Top + int32_t(std::lround(l.Top - s.Top));
  const TRect maskArea{mx, my, mx + area.Width(), my + area.Height()};
  TBitmapIterator::Process(pixel, pixel, selection->Mask(), area, maskArea, TTesselParallelMode::MultiThreaded, modes,
                           TBitmapIteratorMergeMode::Blend, TColorRGB16{0, 0, 0}, proc);
  return true;
}

}  // namespace velvorin
