#pragma once
// The Tools palette ("tools"): the narrow tool bar with one button per selectable tool,
// the colour pair and four preset boxes (paper texture, captured brush, image stamp,
// gradient). A click makes that tool the active one of the tool registry; the buttons
// follow the active tool whoever changed it. The colour pair works on the current
// colours; each box shows its library's active preset and chooses another, and the
// texture box edits the active paper's scale, contrast, brightness and invert.
//
// Threads: main thread; messages are handed over.
#include <array>
#include <map>
#include <vector>

#include "tools/interfaces/Tools.h"
#include "ui/palettes/ColorSelectorBinding.h"
#include "ui/palettes/PaletteFrame.h"
#include "ui/palettes/interfaces/Frames.h"

class QBoxLayout;

namespace velvorin {

class IColors;
class ITools;
class IDocuments;
class IPaperLibrary;
class TPaletteBoxBinding;
class TQDLColorSelector;
class TQDLPresetComboBox;
class TQDLSpeedButton;
class TQDLTextureComboBox;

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
  TQDLTextureComboBox* TextureBox() const { return FTextureBox; }
  // "TextureBox", "CapturedBox", "ImagestampBox", "GradientBox"; null for another name.
  TQDLPresetComboBox* PresetBox(const QString& Name) const;
  void SetActiveTool(TToolName Tool);

 private:
  void UpdateToolButtons();
  void UpdateColors();
  void UpdatePresets();
  void Listen(const TMessage& Message);
  void AddPresetBoxes(QBoxLayout* Column);
  void BindTextureValues();

  std::map<TToolName, TQDLSpeedButton*> FButtons;
  TQDLColorSelector* FColorSelector;
  std::unique_ptr<TColorSelectorBinding> FSelectorBinding;
  TQDLTextureComboBox* FTextureBox = nullptr;
  std::vector<TQDLPresetComboBox*> FPresetBoxes;
  std::vector<TPaletteBoxBinding*> FBoxBindings;
  std::vector<TMessageClass> FPresetMessages;
  std::shared_ptr<IPaperLibrary> FPapers;
  std::shared_ptr<ITools> FTools;
  std::shared_ptr<IColors> FColors;
  std::shared_ptr<IDocuments> FDocuments;
};

class TToolsFrameAccess : public IToolsFrame {};
using TToolsFrameBlockablePalette = TFrameBlockablePalette<TToolsFrame>;

}  // namespace velvorin
