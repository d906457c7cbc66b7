/*
 * Makes a layer's alpha channel the active selection. SelectAlpha drops the old mask, creates one
 * at the layer's pixel size and rounded position, fills it tile by tile in parallel through a
 * layer iterator that reads the pixels, then trims it. Only four-channel buffers whose depth
 * matches the mask contribute; other areas are skipped and keep what CreateMask gave them.
 */
#include "document/operations/Selector.h"

#include <vector>

#include "document/operations/Iterator.h"
#include "tessel/LowLevel.h"
#include "tessel/TileManager.h"

namespace velvorin {

namespace {

// The fourth channel of Count packed pixels into Alpha.
template <class TChannel>
void CopyAlpha(const uint8_t* Pixels, int64_t Count, TChannel* Alpha) {
  const auto* p = reinterpret_cast<const TChannel*>(Pixels);
  // Pixels are interleaved four channels each, so pixel i's alpha is element i * 4 + 3.
  for (int64_t i = 0; i < Count; ++i) Alpha[i] = p[i * 4 + 3];
}

}  // namespace

bool TSelectionSelector::SelectAlpha(int32_t LayerIndex) {
  TPixelLayer* layer = FDocument->Layer()->GetLayer(LayerIndex);
  // Groups and the background layer are refused before the selection is touched.
  if (!layer || layer->Style() == TLayerStyle::Group || layer->IsBackground()) return false;
  TTesselSelection& selection = *FDocument->Data()->Selection();
  selection.ReleaseMask();
  const TFloatRect& location = layer->Location();
  // The position is passed top first, then left, each rounded half to even.
  selection.CreateMask(layer->Pixel()->Width(), layer->Pixel()->Height(), int32_t(RoundHalfEven(location.Top)),
                       int32_t(RoundHalfEven(location.Left)));
  const bool result = CopyLayerAlphaToSelection(layer);
  // The mask is trimmed even when copying the alpha failed.
  selection.TrimMask();
  return result;
}

bool TSelectionSelector::CopyLayerAlphaToSelection(TPixelLayer* Layer) {
  TTesselBitmap* mask = FDocument->Selection()->Mask();
  TLayerIterator iterator(FDocument, FDocument->Layer()->IndexOf(Layer->ID()));
  return iterator.Process(
      {TLayerIteratorSource::Pixel}, TTesselParallelMode::MultiThreaded, {TBitmapIteratorProcessMode::Read},
      [mask](TRect Area, TTesselBuffer& Buffer) {
        // Area excludes Right and Bottom, so WriteTileData gets the inclusive corners Right - 1
        // and Bottom - 1 and a row stride of Width * bpp bytes.
        const int64_t count = int64_t(Area.Width()) * Area.Height();
        const int bpp = mask->Bpp();
        std::vector<uint8_t> alpha(size_t(count) * bpp);
        // The mask has the document's depth, as the layer has.
        if (Buffer.ColorFormat() == TTesselColorFormat::RGBA8 && bpp == 1)
          CopyAlpha(Buffer.Bits(), count, alpha.data());
        else if (Buffer.ColorFormat() == TTesselColorFormat::RGBA16 && bpp == 2)
          CopyAlpha(Buffer.Bits(), count, reinterpret_cast<uint16_t*>(alpha.data()));
        else
          return;
        mask->TileManager()->WriteTileData(Area.Left, Area.Top, Area.Right - 1, Area.Bottom - 1, alpha.data(),
                                           int64_t(Area.Width()) * bpp);
      });
}

}  // namespace velvorin
