/*
 * Implements the layer list over the engine document's layer collection. Every lookup goes through
 * GetLayer, which range-checks the index and casts the engine item to a pixel layer, so counts and
 * searches skip items that are not pixel layers. The creation methods get the target group and
 * index from TargetGroup, hand the layer to a TLayerCreator and then make that index active.
 * Delete works inside an update scope, recurses through a group's members and keeps a background
 * or the last remaining layer.
 */
#include "document/LayerAccess.h"

#include "document/Creator.h"
#include "platform/Scope.h"

namespace velvorin {

int32_t TLayerAccess::Count() const { return FDocument->Layers()->Count(); }

// Walks the whole stack once, and each bool comparison adds 0 or 1. A group never counts as
// grouped or not grouped, so the GroupLayer, GroupedLayer and NotGroupedLayer counts add up to all
// pixel-layer items.
int32_t TLayerAccess::Count(TLayerCountType LayerType) const {
  int32_t n = 0;
  for (int32_t i = 0; i < Count(); ++i) {
    const TPixelLayer* layer = GetLayer(i);
    if (!layer) continue;
    const bool group = layer->Style() == TLayerStyle::Group;
    const bool grouped = layer->Options().Contains(TLayerOption::Grouped);
    switch (LayerType) {
      case TLayerCountType::PixelLayer: n += layer->Style() == TLayerStyle::Pixel; break;
      case TLayerCountType::TextLayer: n += layer->Style() == TLayerStyle::Text; break;
      case TLayerCountType::GroupLayer: n += group; break;
      case TLayerCountType::GroupedLayer: n += !group && grouped; break;
      case TLayerCountType::NotGroupedLayer: n += !group && !grouped; break;
      case TLayerCountType::ImpastoLayer: n += layer->HasImpasto(); break;
    }
  }
  return n;
}

TPixelLayer* TLayerAccess::GetLayer(int32_t Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return dynamic_cast<TPixelLayer*>(FDocument->Layers()->Items(Index));
}

// Linear search from the bottom; the first layer with the ID wins.
int32_t TLayerAccess::IndexOf(int32_t LayerID) const {
  for (int32_t i = 0; i < Count(); ++i) {
    const TPixelLayer* layer = GetLayer(i);
    if (layer && layer->ID() == LayerID) return i;
  }
  return -1;
}

// An unknown ID gives -1 from IndexOf, which the range check in GetLayer turns into null.
TPixelLayer* TLayerAccess::GetByID(int32_t LayerID) const { return GetLayer(IndexOf(LayerID)); }

bool TLayerAccess::HasBackground() const {
  const TPixelLayer* bottom = GetLayer(0);
  return bottom && bottom->IsBackground();
}

bool TLayerAccess::HasImpasto() const { return Count(TLayerCountType::ImpastoLayer) > 0; }

TPixelLayer* TLayerAccess::Active() const { return Count() == 0 ? nullptr : GetLayer(ActiveIndex()); }

// Only a layer placed in this document's own collection (index 0 or above) becomes active; any
// other is ignored.
void TLayerAccess::SetActive(TPixelLayer* Value) {
  if (!Value) return;
  const int32_t index = Value->Index();
  if (index >= 0 && Value->LayerCollection() == FDocument->Layers()) SetActiveIndex(index);
}

void TLayerAccess::SetActiveIndex(int32_t Value) {
  // Example: with 5 layers, 7 or -1 becomes 4; with no layers every value becomes -1.
  if (Value < 0 || Value >= Count()) Value = Count() - 1;
  FDocument->SetActiveLayer(Value);
}

// An expanded active group takes the new layer and Index becomes the group's own index. A
// collapsed group gives no group and leaves Index. A grouped active layer passes on its master
// without touching Index.
TGroupLayer* TLayerAccess::TargetGroup(bool Group, int32_t& Index) const {
  if (!Group) return nullptr;
  TPixelLayer* active = Active();
  if (!active) return nullptr;
  // The class and the Group style must both agree before the layer is treated as a group.
  if (auto* group = dynamic_cast<TGroupLayer*>(active); group && active->Style() == TLayerStyle::Group) {
    if (!group->Expanded()) return nullptr;
    Index = group->Index();
    return group;
  }
  if (active->Options().Contains(TLayerOption::Grouped)) return active->Master();
  return nullptr;
}

bool TLayerAccess::NewBackground(const std::string& Name, const TColorRGB8& Content, const TLayerColor& Color) {
  // A second layer without alpha would sit on top of the first as an opaque
  // "background" that the deletion rules then never let go of.
  if (HasBackground()) {
    Log::Warning("Cannot create a background layer: the document has one already");
    return false;
  }
  TLayerCreator creator(FDocument, FStatistics);
  // The colour is passed to the RGBA8 value in B, G, R order with full alpha; the background
  // covers the whole document, is locked for position, transparency and all, and goes to index 0.
  creator.NewLayer(Name, FDocument->Width(), FDocument->Height(),
                   TTesselDocument::AdjustColorFormat(FDocument->ColorMode(), TTesselColorFormat::RGB8), 100, true,
                   TColorRGBA8{Content.B, Content.G, Content.R, 255}, TTesselBlendMode::Blend, Color, nullptr,
                   TLayerLocking{TLayerLock::Position, TLayerLock::Transparency, TLayerLock::All}, TLayerStyle::Pixel, 0);
  SetActiveIndex(0);
  return true;
}

bool TLayerAccess::NewPixel(const std::string& Name, int32_t Width, int32_t Height, TTesselColorFormat Format,
                            const TColorRGBA8& Content, uint8_t Opacity, const TLayerColor& Color,
                            TTesselBlendMode BlendMode, bool Group, int32_t Index) {
  // TargetGroup may replace Index with the group's index before the creator uses it.
  TGroupLayer* group = TargetGroup(Group, Index);
  TLayerCreator creator(FDocument, FStatistics);
  creator.NewLayer(Name, Width, Height, TTesselDocument::AdjustColorFormat(FDocument->ColorMode(), Format), Opacity,
                   true, Content, BlendMode, Color, group, TLayerLocking{}, TLayerStyle::Pixel, Index);
  // An Index outside the stack makes the top layer active instead.
  SetActiveIndex(Index);
  return true;
}

bool TLayerAccess::NewText(const std::string& Name, uint8_t Opacity, const TLayerColor& Color,
                           TTesselBlendMode BlendMode, bool Group, int32_t Index) {
  TGroupLayer* group = TargetGroup(Group, Index);
  TLayerCreator creator(FDocument, FStatistics);
  // A text layer starts at size 0 by 0, fully transparent, in RGBA8 adjusted to the colour mode.
  creator.NewLayer(Name, 0, 0, TTesselDocument::AdjustColorFormat(FDocument->ColorMode(), TTesselColorFormat::RGBA8),
                   Opacity, true, TColorRGBA8{0, 0, 0, 0}, BlendMode, Color, group, TLayerLocking{},
                   TLayerStyle::Text, Index);
  SetActiveIndex(Index);
  return true;
}

bool TLayerAccess::NewGroup(const std::string& Name, const TLayerColor& Color, bool Group, int32_t Index) {
  // Inside a group the new group goes just above the active layer's master: a master at index 3
  // gives Index 4. The new group itself is given no master.
  if (Group) {
    const TPixelLayer* active = Active();
    if (active && active->Options().Contains(TLayerOption::Grouped) && active->Master())
      Index = active->Master()->Index() + 1;
  }
  TLayerCreator creator(FDocument, FStatistics);
  creator.NewLayer(Name, 0, 0, TTesselColorFormat::None, 100, true, TColorRGBA8{0, 0, 0, 0}, TTesselBlendMode::Blend,
                   Color, nullptr, TLayerLocking{}, TLayerStyle::Group, Index);
  SetActiveIndex(Index);
  return true;
}

int32_t TLayerAccess::Delete(int32_t Index, bool DeleteGrouped) {
  TPixelLayer* layer = GetLayer(Index);
  if (!layer) return Index;
  int32_t result = Index;
  TUpdateScope update(*FDocument);
  if (auto* group = dynamic_cast<TGroupLayer*>(layer); group && layer->Style() == TLayerStyle::Group) {
    // With this the only group and every other layer a member, deleting it with its members, or
    // deleting it while it has none, would leave no layers.
    if (Count(TLayerCountType::GroupLayer) == 1 && Count(TLayerCountType::NotGroupedLayer) == 0) {
      if (DeleteGrouped) {
        Log::Warning("Cannot delete group with its layers because there are no more layers left");
        return Index;
      }
      if (group->LinkedLayers().empty()) {
        Log::Warning("Cannot delete group without its layers because there are no more layers left");
        return Index;
      }
    }
    if (DeleteGrouped) {
      // Members go from the last entry, the lowest in the stack; the recursive call shrinks
      // LinkedLayers when it removes the member.
      while (!group->LinkedLayers().empty()) {
        TPixelLayer* member = group->LinkedLayers().back();
        const size_t before = group->LinkedLayers().size();
        Delete(member->Index(), true);
        // A member the rules keep (a background) is taken out of the group so the
        // loop ends; it stays in the stack as an ordinary layer.
        if (group->LinkedLayers().size() == before) group->UnlinkLayer(member);
      }
    }
    // Re-read because removing members below the group moves it down: a group at 5 with members at
    // 4 and 3 ends at 3.
    result = group->Index();
    FDocument->Layers()->Delete(result);
  } else if (!layer->IsBackground() && Count() > 1) {
    result = Index;
    FDocument->Layers()->Delete(Index);
  }
  return result;
}

}  // namespace velvorin
