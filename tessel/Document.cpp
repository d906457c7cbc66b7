/*
 * Implements the engine document: building and freeing its owned parts, the size and colour-mode
 * change that fires OnAdjust, active-layer reporting, validity checks, and mapping a pixel format
 * to the document's bit depth. The layer collection and the selection are given this document when
 * they are built. Adjust is the only path here that changes size, resolution or mode.
 */
#include "tessel/Document.h"

#include "tessel/BitmapLayer.h"

namespace velvorin {

TTesselDocument::TTesselDocument(void* AOwner)
    : FLayers(std::make_unique<TTesselLayerCollection>(this)),
      FGuides(std::make_unique<TTesselGuidesCollection>()),
      FOwner(AOwner) {
  FSelection = std::make_unique<TTesselSelection>(this);
  FGrid = std::make_unique<TTesselGrid>();
  FImpasto = std::make_unique<TTesselImpasto>();
}

// Delegating first means every part exists before Adjust runs. No handler can be set yet, so this
// first Adjust notifies nobody.
TTesselDocument::TTesselDocument(void* AOwner, int32_t Width, int32_t Height, int32_t DPI, TTesselColorMode Mode)
    : TTesselDocument(AOwner) {
  Adjust(Width, Height, DPI, Mode);
}

// The explicit resets fix the order: the selection, which was given this document, goes before the
// guides and the layers, and the layers go last.
TTesselDocument::~TTesselDocument() {
  FImpasto.reset();
  FGrid.reset();
  FSelection.reset();
  FGuides.reset();
  FLayers.reset();
}

void TTesselDocument::SetActiveLayer(int32_t Value) {
  const int32_t old = FActiveLayer;
  FActiveLayer = Value;
  if (FOnActiveLayerChanged) FOnActiveLayerChanged(this, old, Value);
}

void TTesselDocument::Adjust(int32_t Width, int32_t Height, int32_t DPI, TTesselColorMode Mode) {
  // For example, a second Adjust(800, 600, 72, RGB8) on a document already of that size, DPI and
  // mode fires no OnAdjust.
  if (Width == FWidth && Height == FHeight && DPI == FDPI && Mode == FColorMode) return;
  FWidth = Width;
  FHeight = Height;
  FDPI = DPI;
  FColorMode = Mode;
  if (FOnAdjust) FOnAdjust(this);
}

bool TTesselDocument::Valid() const {
  // A freshly constructed document still has zero size, zero DPI and mode None, so it is not valid
  // until Adjust gives it positive values and a mode.
  return FWidth > 0 && FHeight > 0 && FDPI > 0 && FColorMode != TTesselColorMode::None;
}

// True for an invalid document even when it holds layers, and for a valid document with no layers.
bool TTesselDocument::Empty() const { return !(Valid() && FLayers && FLayers->Count() > 0); }

bool TTesselDocument::HasImpasto() const {
  if (!FLayers) return false;
  for (int32_t i = 0; i < FLayers->Count(); ++i) {
    // Only bitmap layers can carry relief. Other layer kinds fail the cast and are skipped.
    const auto* layer = dynamic_cast<const TTesselBitmapLayer*>(FLayers->Items(i));
    if (layer && layer->HasImpasto()) return true;
  }
  return false;
}

TTesselColorFormat TTesselDocument::AdjustColorFormat(TTesselColorMode Mode, TTesselColorFormat Format) {
  using F = TTesselColorFormat;
  // A format keeps its channel layout and takes the mode's depth. For example, RGBA16 in an RGB8
  // document becomes RGBA8, and Gray8 in an RGB16 document becomes Gray16. Any other mode or
  // format gives None.
  if (Format == F::None) return F::None;
  switch (Mode) {
    case TTesselColorMode::RGB8:
      switch (Format) {
        case F::Gray8: case F::Gray16: return F::Gray8;
        case F::RGB8: case F::RGB16: return F::RGB8;
        case F::RGBA8: case F::RGBA16: return F::RGBA8;
        case F::Impasto8: case F::Impasto16: return F::Impasto8;
        default: return F::None;
      }
    case TTesselColorMode::RGB16:
      switch (Format) {
        case F::Gray8: case F::Gray16: return F::Gray16;
        case F::RGB8: case F::RGB16: return F::RGB16;
        case F::RGBA8: case F::RGBA16: return F::RGBA16;
        case F::Impasto8: case F::Impasto16: return F::Impasto16;
        default: return F::None;
      }
    default:
      return F::None;
  }
}

}  // namespace velvorin
