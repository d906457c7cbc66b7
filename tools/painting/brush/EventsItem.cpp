/*
 * Fills the brush's recorded stroke items with the active variant's preset ids, and labels
 * replayed strokes as brush-tool undo entries.
 */
#include "tools/painting/brush/EventsItem.h"

#include "tools/painting/brush/BrushVariant.h"

namespace velvorin {

std::unique_ptr<TBrushToolEventsItem> TBrushToolEventsItemHelper::CreateEventsItem(
    const TPaintCorePaintSettings& Settings) {
  // Without a variant, all five preset ids are value-initialised.
  const TBrushToolVariantPresets presets = FBrushVariant ? FBrushVariant->GetPresets() : TBrushToolVariantPresets{};
  auto item = TBrushToolEventsItem::Create();
  item->Assign(Settings, presets.Captured, presets.ColorSet, presets.Gradient, presets.Paper, presets.Imagestamp);
  return item;
}

void TBrushToolEventsExecutor::SetUndo(TPaintCorePaintSettings& Settings) {
  Settings.UndoCaption = Translate("Brush tool");
  Settings.UndoKind = THistoryEntryKind::BrushTool;
}

}  // namespace velvorin
