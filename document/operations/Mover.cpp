/*
 * Reorders layers in the stack and keeps group membership in step, with index 0 at the bottom,
 * where a background sits. Move refuses the background, then inside one update sends groups to
 * MoveGroup and other layers to MoveLayerUp or MoveLayerDown by direction. There the target's
 * place and group decide whether the layer joins a group, moves within its own group or leaves it,
 * through the Join, Leave and Resort helpers. TLayerConverter picks its layer once at construction
 * and turns the background into an ordinary layer, or the bottom pixel layer into a background.
 */
#include "document/operations/Mover.h"

#include <algorithm>
#include <vector>

#include "document/DocumentData.h"
#include "document/Extender.h"
#include "document/LayerAccess.h"
#include "document/bitmap/ColorFormatConverter.h"
#include "tessel/BitmapHelper.h"

namespace velvorin {

namespace {

// The group a move lands in: the layer itself when it is a group, otherwise its master, which is
// null for a layer outside any group.
TGroupLayer* GroupOf(TPixelLayer& Layer) {
  if (Layer.Style() == TLayerStyle::Group) return static_cast<TGroupLayer*>(&Layer);
  return Layer.Master();
}

void Join(TGroupLayer& Group, TPixelLayer& Layer) {
  if (!Group.Expanded()) Group.SetExpanded(true);
  Group.LinkLayer(&Layer, true);
}

void Leave(TPixelLayer& Layer) {
  if (Layer.Master()) Layer.Master()->UnlinkLayer(&Layer);
}

// Called after SetIndex so the master updates its record of where the layer now sits; like Leave,
// it does nothing outside a group.
void Resort(TPixelLayer& Layer) {
  if (Layer.Master()) Layer.Master()->UpdateLinkedLayerIndex(&Layer);
}

}  // namespace

int32_t TLayerMover::Move(int32_t Index, int32_t NewIndex, bool DoNotLink) {
  TLayerAccess& layers = *FDocument->Layer();
  TPixelLayer* layer = layers.GetLayer(Index);
  if (!layer || layer->IsBackground()) return -1;
  TPixelLayer* target = layers.GetLayer(NewIndex);
  // A missing target moves nothing and reports the old index.
  if (!target) return Index;
  int32_t result = Index;
  InsideUpdate(*FDocument->Data(), [&] {
    // Equal indices take the downward path.
    if (layer->Style() == TLayerStyle::Group)
      result = MoveGroup(static_cast<TGroupLayer&>(*layer), Index, NewIndex);
    else if (Index < NewIndex)
      result = MoveLayerUp(*layer, *target, Index, NewIndex, DoNotLink);
    else
      result = MoveLayerDown(*layer, *target, Index, NewIndex, DoNotLink);
  });
  return result;
}

int32_t TLayerMover::MoveGroup(TGroupLayer& Group, int32_t Index, int32_t NewIndex) {
  TLayerAccess& layers = *FDocument->Layer();
  TPixelLayer& target = *layers.GetLayer(NewIndex);
  // Members nearest to the group first.
  std::vector<TPixelLayer*> members = Group.LinkedLayers();
  std::sort(members.begin(), members.end(), [](TPixelLayer* A, TPixelLayer* B) { return A->Index() > B->Index(); });
  if (Index < NewIndex) {
    // Moving up, a group already at the top stays where it is. A target inside a group sends the
    // block to that group's index rather than into it. The group then sits at to and the k-th
    // member at to - 1 - k, directly below it.
    if (Index == layers.Count() - 1) return Index;
    const int32_t to = target.Master() ? target.Master()->Index() : NewIndex;
    Group.SetIndex(to);
    for (size_t k = 0; k < members.size(); ++k) members[k]->SetIndex(to - 1 - int32_t(k));
    return Group.Index();
  }
  // Moving down, LowIndex is the bottom of the block, so nothing lies below it at 0. A target
  // inside the block is replaced by the layer just under the block.
  const int32_t low = Group.LowIndex();
  if (low == 0) return Index;
  if (NewIndex >= low) NewIndex = low - 1;
  TPixelLayer& lowTarget = *layers.GetLayer(NewIndex);
  int32_t to = NewIndex;
  // A target group, or a target inside a group, is passed over whole, down to that group's
  // LowIndex, so the block never lands inside another group. With a background at 0, the block may
  // not reach index 0.
  if (lowTarget.Style() == TLayerStyle::Group)
    to = static_cast<TGroupLayer&>(lowTarget).LowIndex();
  else if (lowTarget.Master())
    to = lowTarget.Master()->LowIndex();
  if (layers.HasBackground() && to < 1) return Index;
  // Each member in turn takes the target place, lifting the group and the members
  // already moved: the block ends with its lowest member at the target.
  Group.SetIndex(to);
  for (TPixelLayer* member : members) member->SetIndex(to);
  return Group.Index();
}

int32_t TLayerMover::MoveLayerUp(TPixelLayer& Layer, TPixelLayer& Target, int32_t Index, int32_t NewIndex,
                                 bool DoNotLink) {
  TLayerAccess& layers = *FDocument->Layer();
  TGroupLayer* own = Layer.Master();
  TGroupLayer* targetGroup = GroupOf(Target);
  // The top layer cannot move further up.
  if (Index == layers.Count() - 1) return Index;
  // Branch order matters: the layer's own group is checked before the target's. Raising a member
  // onto its own group takes it out of the group, at the group's index.
  if (own && &Target == own) {
    Leave(Layer);
    Layer.SetIndex(own->Index());
  } else if (own && Target.Master() == own) {
    Layer.SetIndex(NewIndex);
    Resort(Layer);
  } else if (Target.Style() == TLayerStyle::Group && DoNotLink) {
    Layer.SetIndex(NewIndex);
    Leave(Layer);
  } else if (Target.Style() == TLayerStyle::Group) {
    Join(static_cast<TGroupLayer&>(Target), Layer);
  } else if (targetGroup) {
    Join(*targetGroup, Layer);
    Layer.SetIndex(DoNotLink ? Target.Index() : Target.Index() - 1);
    Resort(Layer);
  } else {
    Layer.SetIndex(NewIndex);
    Leave(Layer);
  }
  return Layer.Index();
}

int32_t TLayerMover::MoveLayerDown(TPixelLayer& Layer, TPixelLayer& Target, int32_t Index, int32_t NewIndex,
                                   bool DoNotLink) {
  TLayerAccess& layers = *FDocument->Layer();
  TGroupLayer* own = Layer.Master();
  const bool background = layers.HasBackground();
  // The bottom layer stays where it is. Without a background, a grouped bottom layer is taken out
  // of its group.
  if (Index == 0) {
    if (own && !background) Leave(Layer);
    return Index;
  }
  TPixelLayer* bottom = layers.GetLayer(0);
  // When a grouped layer reaches index 0 and there is a background or the bottom layer is
  // ungrouped, the layer leaves its group. Only with DoNotLink is it also placed at the bottom
  // slot.
  if (NewIndex == 0 && own && (background || !bottom->Master())) {
    Leave(Layer);
    // Never below the background.
    if (DoNotLink) Layer.SetIndex(background ? 1 : 0);
    return Layer.Index();
  }
  // Other moves to index 0 or below are refused under a background.
  if (NewIndex <= 0 && background) return Index;
  // Onto its own group, the layer leaves it and is placed one index above the group.
  if (own && &Target == own) {
    Leave(Layer);
    Layer.SetIndex(own->Index() + 1);
  } else if (own && Target.Master() == own) {
    Layer.SetIndex(NewIndex);
    Resort(Layer);
  } else if (Target.Style() == TLayerStyle::Group && own && !DoNotLink) {
    Leave(Layer);
  } else if (Target.Style() == TLayerStyle::Group) {
    Join(static_cast<TGroupLayer&>(Target), Layer);
    Layer.SetIndex(Target.Index());
    Resort(Layer);
  } else if (Target.Master()) {
    Join(*Target.Master(), Layer);
    Layer.SetIndex(Target.Index());
    Resort(Layer);
  } else {
    Leave(Layer);
    // A grouped layer moving without DoNotLink leaves its group and lands one above NewIndex;
    // otherwise it lands at NewIndex.
    Layer.SetIndex(own && !DoNotLink ? NewIndex + 1 : NewIndex);
  }
  return Layer.Index();
}

// FLayer is null for an index without a layer, and both conversions then return false.
TLayerConverter::TLayerConverter(TDocumentData* Document, int32_t LayerIndex)
    : FDocument(Document), FLayer(Document->Layer()->GetLayer(LayerIndex)) {}

bool TLayerConverter::BackgroundToNormal(const std::string& Name, uint8_t Opacity, TTesselBlendMode BlendMode,
                                         const TLayerColor& Color) {
  if (!FLayer || !FLayer->IsBackground()) return false;
  // The pixels take the document's form of RGBA8 before the properties change, and the layer is
  // counted as a pixel layer.
  TColorFormatConverter(FLayer->Pixel()).ChangeFormat(FDocument->ToColorFormat(TTesselColorFormat::RGBA8));
  FDocument->Statistics()->Increment(TStatisticsEntry::PixelLayerCount);
  InsideUpdate(*FLayer, [&] {
    FLayer->SetName(Name);
    FLayer->SetOpacity(Opacity);
    FLayer->SetBlendMode(BlendMode);
    FLayer->SetColor(Color);
    FLayer->SetLocking(TLayerLocking{});
    // The fill colour becomes 0, which has zero alpha, and all locks were lifted just before.
    TTesselBitmapHelper::SetFillColorRGBA8(*FLayer->Pixel(), 0u);
  });
  return true;
}

bool TLayerConverter::NormalToBackground(const std::string& Name, const TColorRGB8& BackgroundColor) {
  // Only a plain pixel layer at index 0 that is not already the background qualifies.
  if (!FLayer || FLayer->Index() != 0 || FLayer->Style() != TLayerStyle::Pixel || FLayer->IsBackground())
    return false;
  // The layer is first extended to the document size so the background covers the whole canvas.
  // The background colour is handed to the converter before the change to RGB8.
  TLayerExtender(FDocument, 0).ExtendToDocument();
  TColorFormatConverter converter(FLayer->Pixel());
  converter.SetBackgroundColor(BackgroundColor);
  converter.ChangeFormat(FDocument->ToColorFormat(TTesselColorFormat::RGB8));
  InsideUpdate(*FLayer, [&] {
    FLayer->SetName(Name);
    FLayer->SetOpacity(100);
    FLayer->SetBlendMode(TTesselBlendMode::Blend);
    FLayer->SetColor(TLayerColor::Default());
    // The new background gets full opacity, plain blending, the default colour, and position,
    // transparency and all-locks.
    FLayer->SetLocking(TLayerLocking{TLayerLock::Position, TLayerLock::Transparency, TLayerLock::All});
    TTesselBitmapHelper::SetFillColorRGB8(*FLayer->Pixel(), BackgroundColor);
  });
  return true;
}

}  // namespace velvorin
