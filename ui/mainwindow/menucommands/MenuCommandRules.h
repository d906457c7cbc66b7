#pragma once
// Small queries the command tables share: the history position, the clipboard, the
// guide count and the active document's facts.
#include "ui/mainwindow/menucommands/MenuCommandTable.h"

namespace velvorin {

class THistory;

// The active document's history, null without document.
const THistory* ActiveHistory(const TMenuCommandContext& C);
bool CanUndo(const TMenuCommandContext& C);
bool CanRedo(const TMenuCommandContext& C);
int32_t HistoryEntryCount(const TMenuCommandContext& C);
// Whether the program clipboard holds a bitmap or a text.
bool HasClipboardContent(const TMenuCommandContext& C);
int32_t GuideCount(const TMenuCommandContext& C);
int32_t LayerCount(const TMenuCommandContext& C);

}  // namespace velvorin
