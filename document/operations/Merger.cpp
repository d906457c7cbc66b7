/*
 * Merges layers in three ways: a pixel layer onto the one below it, a group's members into a new
 * pixel layer in the group's place, or all layers or only the visible ones into one layer rendered
 * from the document. Each runs inside a document update, composites through CompositeInto or the
 * renderer, and deletes the layers merged away. It then clears FLayer, because that layer is gone,
 * and makes the result active.
 */
#include "document/operations/Merger.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "document/DocumentData.h"
#include "document/Creator.h"
#include "document/Extender.h"
#include "document/LayerAccess.h"
#include "document/bitmap/Copy.h"
#include "document/operations/Renderer.h"

namespace velvorin {

namespace {

constexpr TColorRGBA8 TransparentRGBA8{0, 0, 0, 0};
constexpr TColorRGB8 White{255, 255, 255};

// Each edge of the location rounded to the nearest integer.
TRect IntegerRect(const TPixelLayer& Layer) {
  const TFloatRect& l = Layer.Location();
  // std::nearbyint rounds under the current rounding mode, by default half to even: 10.5 becomes
  // 10 and 11.5 becomes 12.
  auto r = [](float V) { return static_cast<int32_t>(std::nearbyint(V)); };
  return TRect{r(l.Left), r(l.Top), r(l.Right), r(l.Bottom)};
}

// Composites the whole of Src's pixels (and relief, when both have it) into Dst at Offset.
void CompositeInto(TPixelLayer& Src, TPixelLayer& Dst, TPoint Offset) {
  TTesselBitmap& pixel = *Src.Pixel();
  const TRect dstRect{Offset.X, Offset.Y, Offset.X + pixel.Width(), Offset.Y + pixel.Height()};
  // The pixels use the source's own blend mode. Relief always blends, and it is dropped when Dst
  // has none.
  TBitmapCopy::Copy(&pixel, pixel.BoundsRect(), Dst.Pixel(), dstRect, pixel.BlendMode());
  if (Src.HasImpasto() && Dst.HasImpasto())
    TBitmapCopy::Copy(Src.Impasto(), Src.Impasto()->BoundsRect(), Dst.Impasto(), dstRect, TTesselBlendMode::Blend);
}

}  // namespace

TLayerMerger::TLayerMerger(TDocumentData* Document, int32_t LayerIndex)
    : FDocument(Document), FLayer(Document->Layer()->GetLayer(LayerIndex)) {}

bool TLayerMerger::MergeDown() {
  if (!FLayer) return false;
  // A group layer merges its members; any other style merges onto the layer below.
  return InsideDocumentUpdate(*FDocument,
                              [&] { return FLayer->Style() == TLayerStyle::Group ? MergeGroupDown() : MergePixelDown(); });
}

bool TLayerMerger::MergePixelDown() {
  return InsideDocumentUpdate(*FDocument, [&] {
    if (!FLayer) return false;
    TLayerAccess& layers = *FDocument->Layer();
    const int32_t index = FLayer->Index();
    TPixelLayer* below = layers.GetLayer(index - 1);
    // The bottom layer has nothing to merge onto.
    if (!below || index < 1) return false;
    if (FLayer->Style() == TLayerStyle::Group || below->Style() == TLayerStyle::Group) return false;
    // Layers whose options differ are not merged.
    if (FLayer->Options() != below->Options()) return false;
    const TRect upper = IntegerRect(*FLayer);
    TRect lower = IntegerRect(*below);
    // Giving the lower layer relief first keeps the upper layer's relief, which CompositeInto
    // would otherwise drop.
    if (FLayer->HasImpasto() && !below->HasImpasto()) below->AddImpasto();
    const TRect all{std::min(upper.Left, lower.Left), std::min(upper.Top, lower.Top),
                    std::max(upper.Right, lower.Right), std::max(upper.Bottom, lower.Bottom)};
    // The lower layer grows to cover both. Example: upper (10,10,60,60) and lower (0,0,50,50) give
    // all (0,0,60,60), and after extending, the upper layer lands at offset (10,10).
    if (lower != all) {
      TLayerExtender(FDocument, below->Index()).Extend(all);
      lower = IntegerRect(*below);
    }
    CompositeInto(*FLayer, *below, TPoint{upper.Left - lower.Left, upper.Top - lower.Top});
    // FLayer is deleted, so it is cleared and must not be used afterwards.
    layers.Delete(FLayer->Index(), false);
    FLayer = nullptr;
    layers.SetActive(below);
    return true;
  });
}

bool TLayerMerger::MergeGroupDown() {
  return InsideDocumentUpdate(*FDocument, [&] {
    auto* group = dynamic_cast<TGroupLayer*>(FLayer);
    if (!group || group->Style() != TLayerStyle::Group) return false;
    TLayerAccess& layers = *FDocument->Layer();
    // The members are copied into a vector so they can be sorted without reordering the group's
    // own list.
    std::vector<TPixelLayer*> members(group->LinkedLayers().begin(), group->LinkedLayers().end());
    // An empty group gives a layer the size of the canvas.
    TRect location{0, 0, FDocument->Width(), FDocument->Height()};
    bool hasImpasto = false;
    if (!members.empty()) {
      location = TRect{};
      for (TPixelLayer* m : members) {
        const TRect r = IntegerRect(*m);
        location = TRect{std::min(location.Left, r.Left), std::min(location.Top, r.Top),
                         std::max(location.Right, r.Right), std::max(location.Bottom, r.Bottom)};
        hasImpasto = hasImpasto || m->HasImpasto();
      }
    }
    // Sorting by ascending index composites the lowest member first, so higher members land on
    // top.
    std::sort(members.begin(), members.end(), [](TPixelLayer* A, TPixelLayer* B) { return A->Index() < B->Index(); });
    // The new layer takes the lowest member's blend mode, or Blend for an empty group.
    const TTesselBlendMode blend = members.empty() ? TTesselBlendMode::Blend : members.front()->BlendMode();
    layers.NewPixel(group->Name(), location.Width(), location.Height(), TTesselColorFormat::RGBA8, TransparentRGBA8,
                    100, group->Color(), blend, true, group->Index());
    TPixelLayer* merged = layers.Active();
    merged->SetLocation(TFloatRect{float(location.Left), float(location.Top), float(location.Right),
                                   float(location.Bottom)});
    if (hasImpasto) merged->AddImpasto();
    // The new layer is unlinked from any master, so it does not belong to a group.
    if (merged->Master()) merged->Master()->UnlinkLayer(merged);
    for (TPixelLayer* m : members) {
      const TRect r = IntegerRect(*m);
      CompositeInto(*m, *merged, TPoint{r.Left - location.Left, r.Top - location.Top});
    }
    layers.Delete(group->Index(), true);
    FLayer = nullptr;
    layers.SetActive(merged);
    return true;
  });
}

// A white background at index 0, also while the old one is still there (it is
// deleted with the merged layers).
TPixelLayer* TLayerMerger::NewBackgroundLayer(const std::string& Name) {
  TLayerCreator creator(FDocument);
  // The layer is canvas-sized at index 0, filled with opaque white in the document's form of RGB8,
  // and locked in position, in transparency and in all.
  creator.NewLayer(Name, FDocument->Width(), FDocument->Height(), FDocument->ToColorFormat(TTesselColorFormat::RGB8),
                   100, true, TColorRGBA8{White.B, White.G, White.R, 255}, TTesselBlendMode::Blend,
                   TLayerColor::Default(), nullptr,
                   TLayerLocking{TLayerLock::Position, TLayerLock::Transparency, TLayerLock::All}, TLayerStyle::Pixel,
                   0);
  return FDocument->Layer()->GetLayer(0);
}

bool TLayerMerger::MergeAll(const std::string& NewName, bool VisibleOnly) {
  return InsideDocumentUpdate(*FDocument, [&] {
    TLayerAccess& layers = *FDocument->Layer();
    TPixelLayer* bottom = layers.GetLayer(0);
    // Flattening always builds a background; merging visible layers builds one only when a visible
    // background layer is at the bottom.
    const bool background = !VisibleOnly || (layers.HasBackground() && bottom && bottom->Visible());
    TPixelLayer* merged = nullptr;
    if (background) {
      merged = NewBackgroundLayer(NewName);
    } else {
      const std::string name = FLayer ? FLayer->Name() : NewName;
      const TLayerColor colour = FLayer ? FLayer->Color() : TLayerColor::Default();
      // Without a current layer, the new layer goes on top of the stack.
      const int32_t index = FLayer ? FLayer->Index() : layers.Count();
      layers.NewPixel(name, FDocument->Width(), FDocument->Height(), TTesselColorFormat::RGBA8, TransparentRGBA8, 100,
                      colour, TTesselBlendMode::Blend, true, index);
      merged = layers.Active();
    }
    // The layer stays hidden while the document is rendered into it and the others are deleted,
    // and is shown only at the end.
    merged->SetVisible(false);
    TTesselBitmap& pixel = *merged->Pixel();
    InsideUpdate(pixel, [&] {
      if (merged->Master()) merged->Master()->UnlinkLayer(merged);
      if (layers.HasImpasto()) merged->AddImpasto();
      TDocumentDataRenderer renderer(FDocument);
      // Colours and relief are rendered separately, and relief only when the stack has any.
      renderer.RenderTo(pixel, TRenderOptions::NoImpasto, 255);
      if (merged->HasImpasto()) renderer.RenderTo(*merged->Impasto(), TRenderOptions::ImpastoOnly, 255);
      TTesselLayerCollection* collection = FDocument->Data()->Layers();
      // Deleting from the top down keeps the lower indexes valid. Hidden layers survive a
      // visible-only merge.
      for (int32_t i = collection->Count() - 1; i >= 0; --i) {
        TTesselCustomLayer* layer = collection->Items(i);
        if (layer != merged && (!VisibleOnly || layer->Visible())) collection->Delete(i);
      }
      merged->SetVisible(true);
    });
    // Flattening leaves only the result, which is then put at index 0.
    if (!VisibleOnly) merged->SetIndex(0);
    FLayer = nullptr;
    layers.SetActive(merged);
    return true;
  });
}

bool TLayerMerger::MergeVisible(const std::string& NewName) { return MergeAll(NewName, true); }

bool TLayerMerger::Flatten(const std::string& NewName) { return MergeAll(NewName, false); }

}  // namespace velvorin
