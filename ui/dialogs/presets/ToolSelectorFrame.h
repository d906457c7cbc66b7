#pragma once
// The tools a custom palette button may select, as a list with each tool's picture and
// name; it starts at the active tool. The four tools without a shortcut of their own
// (Unknown, Playback and the two transform tools) are not offered.
#include <QWidget>
#include <memory>
#include <utility>
#include <vector>

#include "tools/interfaces/Tools.h"
#include "ui/dialogs/interfaces/KeyboardShortcutsEditor.h"
#include "ui/dialogs/interfaces/PresetSelector.h"

namespace velvorin {

class TQDLPresetView;

// The picture of a tool in the shared tool images.
int ToolImageIndex(TToolName Tool);

class TToolSelectorFrame : public QWidget, public IToolSelector {
  Q_OBJECT
 public:
  TToolSelectorFrame(std::shared_ptr<ITools> Tools, std::shared_ptr<IKeyboardShortcutsEditorHelper> ToolHelper,
                     QWidget* Parent = nullptr);
  TToolName GetValue() override { return FSelectedTool; }
  TQDLPresetView* PresetView() const { return FPresetView; }
  // The listed tools, in list order.
  std::vector<TToolName> Tools() const;

 private:
  TToolName ToolOf(const TGUID& Id) const;

  std::shared_ptr<ITools> FTools;
  std::shared_ptr<IKeyboardShortcutsEditorHelper> FToolHelper;
  std::vector<std::pair<TGUID, TToolName>> FMapping;
  TToolName FSelectedTool = TToolName::Unknown;
  TQDLPresetView* FPresetView;
};

}  // namespace velvorin
