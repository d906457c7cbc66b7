/*
 * Copies a layer's state into a plain row record and decides which of the palette's buttons apply
 * to the active layer, working from that layer's index in the document's layer stack, where 0 is
 * the bottom. NewLayerLocking turns the three lock buttons' pressed states into the layer's new
 * locking.
 */
#include "ui/palettes/layers/LayersPaletteModel.h"

#include "document/LayerAccess.h"

namespace velvorin {

TLayerRow ReadLayerRow(const TPixelLayer& Layer) {
  TLayerRow row;
  row.ID = Layer.ID();
  row.Index = Layer.Index();
  row.Name = Layer.Name();
  row.Style = Layer.Style();
  row.Visible = Layer.Visible();
  row.Background = Layer.IsBackground();
  row.Group = Layer.Style() == TLayerStyle::Group;
  row.Grouped = Layer.Options().Contains(TLayerOption::Grouped);
  // The cast to TGroupLayer runs only when row.Group is true, because && stops early for every
  // other style.
  row.Expanded = row.Group && static_cast<const TGroupLayer&>(Layer).Expanded();
  row.Locking = Layer.Locking();
  row.Color = Layer.Color();
  row.Opacity = Layer.Opacity();
  row.BlendMode = Layer.BlendMode();
  return row;
}

TLayerButtons LayerButtonsFor(const TDocumentData& Data, const TPixelLayer& Layer) {
  TLayerButtons b;
  const TLayerAccess& layers = *Data.Layer();
  const int32_t count = layers.Count();
  const int32_t index = layers.IndexOf(Layer.ID());
  b.NewGroup = b.NewLayer = b.Copy = true;
  const bool group = Layer.Style() == TLayerStyle::Group;
  b.Blending = !Layer.IsBackground() && !group;
  // The background layer gets only the new layer, new group and copy buttons; settings, delete,
  // move and merge stay false.
  if (Layer.IsBackground()) return b;
  b.Settings = true;
  b.Delete = count > 1;
  // With 3 layers, index 2 is the top, so 2 < 2 fails and MoveUp stays off.
  b.MoveUp = index < count - 1;
  const bool grouped = Layer.Options().Contains(TLayerOption::Grouped);
  if (group) {
    const auto& group_ = static_cast<const TGroupLayer&>(Layer);
    b.MergeDown = !group_.LinkedLayers().empty();
    // The last group cannot be deleted when no ungrouped layer exists beside it.
    if (layers.Count(TLayerCountType::GroupLayer) == 1 && layers.Count(TLayerCountType::NotGroupedLayer) < 1)
      b.Delete = false;
    // A background sits at index 0, so a group may move down only if its lowest member lies above
    // index 1.
    b.MoveDown = layers.HasBackground() ? group_.LowIndex() > 1 : group_.LowIndex() >= 1;
  } else {
    const TPixelLayer* below = index > 0 ? layers.GetLayer(index - 1) : nullptr;
    // A layer merges only into a non-group layer whose options are equal to its own.
    b.MergeDown = below && below->Style() != TLayerStyle::Group && below->Options() == Layer.Options();
    // With a background, an ungrouped layer at index 1 may not move down. Without one, index 0 may
    // move down only while grouped.
    b.MoveDown = layers.HasBackground() ? !(index == 1 && !grouped) && index > 0 : index > 0 || grouped;
  }
  return b;
}

TLayerLocking NewLayerLocking(TLayerLocking Old, bool Position, bool Transparency, bool All) {
  // Pressing All wins over the other two states and keeps every bit of Old.
  if (All) return Old | TLayerLocking{TLayerLock::All};
  // Releasing All removes only All, so any position or transparency bits that Old held survive.
  if (Old.Contains(TLayerLock::All)) return Old - TLayerLocking{TLayerLock::All};
  // Otherwise the locking is built fresh from the two pressed states, and no other bit of Old is
  // kept.
  TLayerLocking locking;
  if (Position) locking.Include(TLayerLock::Position);
  if (Transparency) locking.Include(TLayerLock::Transparency);
  return locking;
}

}  // namespace velvorin
