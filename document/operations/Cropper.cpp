/*
 * Crops a document to a rectangle inside one document update. The canvas is resized, and each
 * non-group layer and saved selection is cut to the part of its bitmap under the rectangle and
 * moved to the new origin. Guides and the active selection are shifted by the rectangle's top-left
 * corner. Progress takes one step per layer, saved selection and guide.
 */
#include "document/operations/Cropper.h"

#include <algorithm>

#include "document/operations/GeometryHelper.h"
#include "tessel/SelectionMask.h"

namespace velvorin {

namespace {

// When the rectangles do not overlap, the result is the empty default rectangle rather than one
// with crossed edges.
TRect Intersection(const TRect& A, const TRect& B) {
  const TRect r{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
                std::min(A.Bottom, B.Bottom)};
  return r.IsEmpty() ? TRect{} : r;
}

}  // namespace

// Part in the layer's bitmap coordinates, clipped to the bitmap, each edge rounded.
void TDocumentDataCropper::CropLayer(TPixelLayer& Layer, const TRect& Part) {
  const TFloatRect& l = Layer.Location();
  TTesselBitmap& pixel = *Layer.Pixel();
  TFloatRect f{std::max(float(Part.Left - double(l.Left)), 0.0f), std::max(float(Part.Top - double(l.Top)), 0.0f),
               std::min(float(Part.Right - double(l.Left)), float(pixel.Width())),
               std::min(float(Part.Bottom - double(l.Top)), float(pixel.Height()))};
  // A layer wholly outside Part gives crossed edges here, which become an empty cut.
  if (f.Right < f.Left || f.Bottom < f.Top) f = TFloatRect{};
  const TRect r = RoundedRect(f);
  CutBitmap(pixel, r);
  CutBitmap(*Layer.Impasto(), r);
  // A layer at left 50 cut with Part.Left 30 keeps its cut from column 0 and lands at 20; a layer
  // at left 10 keeps its cut from column 20 and lands at 0.
  const double left = double(l.Left) + r.Left - Part.Left;
  const double top = double(l.Top) + r.Top - Part.Top;
  Layer.SetLocation(TFloatRect{float(left), float(top), float(left + r.Width()), float(top + r.Height())});
}

void TDocumentDataCropper::CropSelection(TSelectionItem& Item, const TRect& Part) {
  const TRect& l = Item.Location();
  TTesselBitmap& mask = *Item.Mask();
  const TRect r = Intersection(TRect{Part.Left - l.Left, Part.Top - l.Top, Part.Right - l.Left, Part.Bottom - l.Top},
                               mask.BoundsRect());
  CutBitmap(mask, r);
  // Same shift as for layers, in whole pixels: the item's left edge plus the cut's start, minus
  // Part's left edge.
  const int32_t left = l.Left + r.Left - Part.Left, top = l.Top + r.Top - Part.Top;
  Item.SetLocation(TRect{left, top, left + r.Width(), top + r.Height()});
}

bool TDocumentDataCropper::Crop(const TRect& Area) {
  return InsideDocumentUpdate(*FDocument, [&] {
    const TRect part = Intersection(Area, FDocument->Bounds());
    if (part.IsEmpty() || (part.Width() == FDocument->Width() && part.Height() == FDocument->Height())) return false;
    FNewSize = TSize{part.Width(), part.Height()};
    TLayerAccess& layers = *FDocument->Layer();
    TSelections& selections = *FDocument->Selections();
    TGridAccess& grid = *FDocument->Grid();
    FProgress.Init(layers.Count() + selections.Count() + grid.GuidesCount());
    AdjustDocumentSize(*FDocument, FNewSize.Width, FNewSize.Height);
    for (int32_t i = 0; i < layers.Count(); ++i) {
      TPixelLayer* layer = layers.GetLayer(i);
      if (layer->Style() != TLayerStyle::Group) CropLayer(*layer, part);
      FProgress.Step();
    }
    for (int32_t i = 0; i < selections.Count(); ++i) {
      CropSelection(*selections.Get(i), part);
      FProgress.Step();
    }
    for (int32_t i = 0; i < grid.GuidesCount(); ++i) {
      TTesselGuideItem guide = grid.GetGuide(i);
      // Vertical guides hold an x position and horizontal ones a y position, so each loses only
      // the matching offset.
      guide.Position -= guide.Orientation == TTesselGuideOrientation::Vertical ? part.Left : part.Top;
      grid.SetGuide(i, guide);
      FProgress.Step();
    }
    TSelectionAccess& selection = *FDocument->Selection();
    if (selection.IsPresent()) {
      // The active selection's mask is not cut; only its location moves, by the negated corner.
      InsideUpdate(*FDocument->Data()->Selection(),
                   [&] { selection.SetLocation(OffsetFloatRect(selection.Location(), -part.Left, -part.Top)); });
    }
    return true;
  });
}

}  // namespace velvorin
