/*
 * Turns a history into rows for the palette and maps each entry kind to the index of its picture
 * among the shared history images.
 */
#include "ui/palettes/history/HistoryPaletteModel.h"

namespace velvorin {

THistoryState ReadHistoryState(const THistory* History) {
  THistoryState state;
  if (!History) return state;
  const int32_t count = History->EntryCount();
  // A negative count reserves nothing.
  state.Rows.reserve(size_t(std::max(count, 0)));
  for (int32_t i = 0; i < count; ++i) {
    const THistoryEntry* entry = History->Entries(i);
    // A missing entry still gets a row, empty and of the default kind, so row indices keep
    // matching entry indices.
    state.Rows.push_back(entry ? THistoryRow{entry->Caption(), entry->Kind()} : THistoryRow{});
  }
  // An index past the end is clamped to the last row: three entries and index 5 give 2, and no
  // entries give -1.
  state.Current = History->EntryIndex() < count ? History->EntryIndex() : count - 1;
  return state;
}

int HistoryKindImage(THistoryEntryKind Kind) {
  using K = THistoryEntryKind;
  switch (Kind) {
    case K::BrushTool:
      return 1;
    case K::MoveTool:
      return 2;
    case K::SelectionTool:
      return 3;
    case K::MagicWandTool:
      return 4;
    case K::LassoTool:
      return 5;
    case K::CropTool:
      return 6;
    case K::PersGridTool:
      return 7;
    case K::TextTool:
      return 8;
    case K::GradientTool:
      return 9;
    case K::ShapeTool:
      return 10;
    case K::EraserTool:
      return 11;
    case K::StampTool:
      return 12;
    case K::PaintBucketTool:
      return 14;
    case K::Default:
    case K::TransformTool:
      return 0;
  }
  // Reached only for values outside the listed kinds.
  return 0;
}

}  // namespace velvorin
