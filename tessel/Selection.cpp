/*
 * The selection keeps a mask bitmap and its location in document coordinates. Every change runs
 * inside the selection's update and ends in MaskChanged, which sets the location's right and
 * bottom from the mask's size and fires OnMaskChanged, so the location and the bitmap size stay
 * matched.
 */
#include "tessel/Selection.h"

#include <algorithm>

#include "tessel/Document.h"
#include "tessel/ItemList.h"
#include "tessel/SelectionMask.h"
#include "tessel/TileManager.h"

namespace velvorin {

TTesselSelection::TTesselSelection(TTesselDocument* Document)
    : FDocument(Document), FMask(std::make_unique<TTesselBitmap>()) {
  FMask->SetFillColor(TColorRGBA16{0, 0, 0, 0});
}

TTesselSelection::~TTesselSelection() = default;

TTesselColorFormat TTesselSelection::ColorFormat() const {
  if (!FMask->Empty()) return FMask->ColorFormat();
  // An empty mask has no format of its own, so a new one follows the document: Gray16 for RGB16,
  // otherwise Gray8, which is also used when there is no document.
  return FDocument && FDocument->ColorMode() == TTesselColorMode::RGB16 ? TTesselColorFormat::Gray16
                                                                        : TTesselColorFormat::Gray8;
}

bool TTesselSelection::Valid() const { return !FMask->Empty(); }

void TTesselSelection::CreateMask(int32_t Width, int32_t Height, int32_t Top, int32_t Left) {
  InsideUpdate(*this, [&] {
    // The bitmap is resized only when a side differs. Note the argument order Top, Left. The sum
    // is taken in double, so Left plus Width cannot overflow int32 before it becomes a float.
    if (Width != FMask->Width() || Height != FMask->Height()) FMask->SetSize(Width, Height, ColorFormat());
    FLocation = TFloatRect{float(Left), float(Top), float(double(Left) + Width), float(double(Top) + Height)};
    MaskChanged();
  });
}

void TTesselSelection::ReleaseMask() {
  InsideUpdate(*this, [&] {
    if (!FMask->Empty()) FMask->SetSize(0, 0, TTesselColorFormat::None);
    FLocation = TFloatRect{};
    MaskChanged();
  });
}

void TTesselSelection::MaskChanged() {
  FLocation.Right = float(double(FLocation.Left) + FMask->Width());
  FLocation.Bottom = float(double(FLocation.Top) + FMask->Height());
  if (FOnMaskChanged) FOnMaskChanged();
}

uint16_t TTesselSelection::MaxMaskValue() const {
  TTesselBitmap& mask = *FMask;
  const TTesselColorFormat format = mask.ColorFormat();
  // An empty mask, or one that is not gray, gives 0.
  if (mask.Empty() || (format != TTesselColorFormat::Gray8 && format != TTesselColorFormat::Gray16)) return 0;
  TTesselTileManager* manager = mask.TileManager();
  uint16_t best = 0;
  for (int32_t n = 0; n < manager->NrTiles(); ++n) {
    // Options 0 only looks at the tile, so tiles without the Valid flag are skipped without
    // locking; valid tiles are read under a read lock and released afterwards.
    TTesselTile* tile = manager->GetTile(n, 0);
    if (!tile || !tile->Has(TTesselTileFlag::Valid)) continue;
    tile = manager->GetTile(n, TileOptionsRead);
    if (!tile) continue;
    const size_t count = size_t(tile->Width) * tile->Height;
    // A locked tile without pixel data adds nothing to the maximum.
    if (tile->Data) {
      if (format == TTesselColorFormat::Gray8) {
        const auto* v = static_cast<const uint8_t*>(tile->Data);
        for (size_t i = 0; i < count; ++i) best = std::max<uint16_t>(best, v[i]);
      } else {
        const auto* v = static_cast<const uint16_t*>(tile->Data);
        for (size_t i = 0; i < count; ++i) best = std::max<uint16_t>(best, v[i]);
      }
    }
    manager->ReleaseTile(tile);
  }
  return best;
}

void TTesselSelection::ResizeMask(const TFloatRect& NewLocation) {
  InsideUpdate(*this, [&] {
    FLocation = ResizeMaskBitmap(*FMask, FLocation, NewLocation, false);
    MaskChanged();
  });
}

void TTesselSelection::InvertMask() {
  InsideUpdate(*this, [&] {
    InvertMaskBitmap(*FMask);
    MaskChanged();
  });
}

void TTesselSelection::TrimMask() {
  InsideUpdate(*this, [&] {
    FLocation = TrimMaskBitmap(*FMask, FLocation);
    MaskChanged();
  });
}

void TTesselSelection::AddMask(TTesselBitmap& Data, const TRect& SrcRect, TTesselSelectionAddMode Mode) {
  InsideUpdate(*this, [&] {
    // In any mode other than Normal, an empty mask first has its location reset to an empty
    // rectangle, in a nested update, so AddMaskBitmap starts from an empty location as well as an
    // empty mask.
    if (Mode != TTesselSelectionAddMode::Normal && FMask->Empty()) ReleaseMask();
    FLocation = AddMaskBitmap(*FMask, Data, FLocation, SrcRect, Mode, true);
    MaskChanged();
  });
}

}  // namespace velvorin
