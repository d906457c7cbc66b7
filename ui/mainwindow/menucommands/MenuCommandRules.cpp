/*
 * Each query of the active document returns false or 0 when there is none; the clipboard test
 * depends instead on the IClipboard service.
 */
#include "ui/mainwindow/menucommands/MenuCommandRules.h"

#include "commands/interfaces/Clipboard.h"
#include "document/DocumentData.h"
#include "document/GridAccess.h"
#include "document/LayerAccess.h"
#include "document/history/History.h"

namespace velvorin {

const THistory* ActiveHistory(const TMenuCommandContext& C) {
  TDocumentData* data = C.Status().DocumentData();
  return data ? data->History() : nullptr;
}

bool CanUndo(const TMenuCommandContext& C) {
  const THistory* history = ActiveHistory(C);
  // At index 0 there is nothing to undo.
  return history && history->EntryIndex() > 0;
}

bool CanRedo(const TMenuCommandContext& C) {
  const THistory* history = ActiveHistory(C);
  // Example: 3 entries at index 2 leave nothing to redo; an empty history makes the right side -1,
  // so there is no redo.
  return history && history->EntryIndex() < history->EntryCount() - 1;
}

int32_t HistoryEntryCount(const TMenuCommandContext& C) {
  const THistory* history = ActiveHistory(C);
  return history ? history->EntryCount() : 0;
}

bool HasClipboardContent(const TMenuCommandContext& C) {
  // Service throws EContainerError when IClipboard is not registered.
  return C.Service<IClipboard>()->GetContent() != TClipboardContent::None;
}

int32_t GuideCount(const TMenuCommandContext& C) {
  TDocumentData* data = C.Status().DocumentData();
  return data ? data->Grid()->GuidesCount() : 0;
}

int32_t LayerCount(const TMenuCommandContext& C) {
  TDocumentData* data = C.Status().DocumentData();
  return data ? data->Layer()->Count() : 0;
}

}  // namespace velvorin
