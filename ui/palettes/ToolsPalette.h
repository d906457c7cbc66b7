#pragma once
// The Tools palette ("tools"): the narrow tool bar with one button per selectable tool
// and the colour pair. A click makes that tool the active one of the tool registry;
// the buttons follow the active tool whoever changed it. The colour pair works on the
// current colours.
//
// Threads: main thread; messages are handed over.
#include <array>
#include <map>

#include "tools/interfaces/Tools.h"
#include "ui/palettes/ColorSelectorBinding.h"
#include "ui/palettes/PaletteFrame.h"
#include "ui/palettes/interfaces/Frames.h"

namespace velvorin {

class IColors;
class ITools;
class IDocuments;
class TQDLColorSelector;
class TQDLSpeedButton;

// The tool buttons in their order: object name, picture in the shared tool images,
// tool and its name as the tooltip shows it.
struct TToolButtonInfo {
  const char* Name;
  int Image;
  TToolName Tool;
  const char* Hint;
};
const std::vector<TToolButtonInfo>& ToolButtons();

class TToolsFrame : public TPaletteFrame {
  Q_OBJECT
 public:
  explicit TToolsFrame(std::shared_ptr<TContainer> Container);

  std::string GetTitle() override { return Tr("Tools").toStdString(); }
  // Null for a tool without button.
  TQDLSpeedButton* Button(TToolName Tool) const;
  TQDLColorSelector* ColorSelector() const { return FColorSelector; }
  void SetActiveTool(TToolName Tool);

 private:
  void UpdateToolButtons();
  void UpdateColors();
  void Listen(const TMessage& Message);

  std::map<TToolName, TQDLSpeedButton*> FButtons;
  TQDLColorSelector* FColorSelector;
  std::unique_ptr<TColorSelectorBinding> FSelectorBinding;
  std::shared_ptr<ITools> FTools;
  std::shared_ptr<IColors> FColors;
  std::shared_ptr<IDocuments> FDocuments;
};

class TToolsFrameAccess : public IToolsFrame {};
using TToolsFrameBlockablePalette = TFrameBlockablePalette<TToolsFrame>;

}  // namespace velvorin
