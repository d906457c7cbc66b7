/*
 * Turns a document's layer state into what the palette shows. It builds the list of rows with the
 * topmost layer first, decides which buttons the active layer allows, and combines the lock
 * buttons into one locking value.
 */
#include "ui/palettes/LayersPaletteModel.h"

#include "document/LayerAccess.h"

namespace velvorin {

// Walks the stack from the top index down, so row 0 is the topmost layer: with 3 layers the rows
// hold indices 2, 1, 0. Each row keeps its stack index in Index.
std::vector<TLayerRow> ReadLayerRows(const TDocumentData& Data) {
  std::vector<TLayerRow> rows;
  const TLayerAccess* layers = Data.Layer();
  if (!layers) return rows;
  const int32_t count = layers->Count();
  rows.reserve(size_t(count));
  for (int32_t index = count - 1; index >= 0; --index) {
    const TPixelLayer* layer = layers->GetLayer(index);
    if (!layer) continue;
    const bool grouped = layer->Options().Contains(TLayerOption::Grouped);
    // Members of a collapsed group are not listed.
    if (grouped && layer->Master() && !layer->Master()->Expanded()) continue;
    TLayerRow row;
    row.ID = layer->ID();
    row.Index = index;
    row.Name = layer->Name();
    row.Style = layer->Style();
    row.Visible = layer->Visible();
    row.Background = layer->IsBackground();
    row.Group = layer->Style() == TLayerStyle::Group;
    row.Grouped = grouped;
    row.Expanded = row.Group && static_cast<const TGroupLayer*>(layer)->Expanded();
    row.Locking = layer->Locking();
    row.Color = layer->Color();
    row.Opacity = layer->Opacity();
    row.BlendMode = layer->BlendMode();
    rows.push_back(std::move(row));
  }
  return rows;
}

// Expects Data.Layer() to be non-null. New layer, new group and copy are always allowed, while a
// background layer gets nothing else, including Blending.
TLayerButtons LayerButtonsFor(const TDocumentData& Data, const TPixelLayer& Layer) {
  TLayerButtons b;
  const TLayerAccess& layers = *Data.Layer();
  const int32_t count = layers.Count();
  const int32_t index = layers.IndexOf(Layer.ID());
  b.NewGroup = b.NewLayer = b.Copy = true;
  const bool group = Layer.Style() == TLayerStyle::Group;
  b.Blending = !Layer.IsBackground() && !group;
  if (Layer.IsBackground()) return b;
  b.Settings = true;
  b.Delete = count > 1;
  b.MoveUp = index < count - 1;
  const bool grouped = Layer.Options().Contains(TLayerOption::Grouped);
  if (group) {
    const auto& group_ = static_cast<const TGroupLayer&>(Layer);
    b.MergeDown = !group_.LinkedLayers().empty();
    // The last group cannot be deleted when no ungrouped layer would remain.
    if (layers.Count(TLayerCountType::GroupLayer) == 1 && layers.Count(TLayerCountType::NotGroupedLayer) < 1)
      b.Delete = false;
    // With a background at index 0, a group may move down only if its lowest index is above 1.
    // Without a background, any lowest index of 1 or more will do.
    b.MoveDown = layers.HasBackground() ? group_.LowIndex() > 1 : group_.LowIndex() >= 1;
  } else {
    const TPixelLayer* below = index > 0 ? layers.GetLayer(index - 1) : nullptr;
    // A layer merges down only into a non-group layer directly below it that has exactly the same
    // options, so both are grouped or both are not.
    b.MergeDown = below && below->Style() != TLayerStyle::Group && below->Options() == Layer.Options();
    // With a background, an ungrouped layer at index 1 sits right above it and cannot move down.
    // Without one, index 0 can move down only when it is grouped.
    b.MoveDown = layers.HasBackground() ? !(index == 1 && !grouped) && index > 0 : index > 0 || grouped;
  }
  return b;
}

// Pressing All adds it and keeps the other bits. Releasing All removes only All, so {Position,
// All} becomes {Position}. Otherwise the result is built fresh from the two buttons.
TLayerLocking NewLayerLocking(TLayerLocking Old, bool Position, bool Transparency, bool All) {
  if (All) return Old | TLayerLocking{TLayerLock::All};
  if (Old.Contains(TLayerLock::All)) return Old - TLayerLocking{TLayerLock::All};
  TLayerLocking locking;
  if (Position) locking.Include(TLayerLock::Position);
  if (Transparency) locking.Include(TLayerLock::Transparency);
  return locking;
}

}  // namespace velvorin
