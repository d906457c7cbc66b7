#pragma once
// The option rows of every tool but the brush: which controls each tool's panel in the
// property bar shows, their ranges, and the tool operation each one reads and writes.
// One table per tool; the panel widget is the same for all of them.
#include <memory>
#include <string>

#include "tessel/ColorTypes.h"
#include "tools/ToolsHelper.h"
#include "ui/tooloptions/OptionRows.h"

namespace velvorin {

class IColorDialog;
class IColors;
class ICustomShapeLibrary;
class IDocuments;
class IFontsManager;
class IGradientLibrary;
class IPalettes;
class IPresetPreview;
class IPresetManagerSelectorHelper;
class IDialogs;

// The services some panels use besides the tools; each may be null (the panel then
// does without what it gives).
struct TToolOptionServices {
  std::shared_ptr<ICommandFactory> CommandFactory;
  std::shared_ptr<IFontsManager> FontsManager;
  std::shared_ptr<IColorDialog> ColorDialog;
  std::shared_ptr<IColors> Colors;
  std::shared_ptr<IDocuments> Documents;
  // The preset boxes' libraries and pictures.
  std::shared_ptr<IGradientLibrary> GradientLibrary;
  std::shared_ptr<ICustomShapeLibrary> CustomShapeLibrary;
  std::shared_ptr<IPresetPreview> PresetPreview;
  // Tells the user why a tool refused to paint.
  std::shared_ptr<IDialogs> Dialogs;
  // The boxes' shared drop-down settings, menus and hints.
  std::shared_ptr<IPresetManagerSelectorHelper> SelectorHelper;
  // Asked only when the text palette is to be shown: the palettes are made after the
  // property bar.
  std::function<std::shared_ptr<IPalettes>()> Palettes;
};

// The colour as the clipboard gets it: six upper-case hexadecimal digits, red first;
// for HTML inside color="#...".
std::string ColorCodeText(const TColorRGB8& Color, bool Html);

// Whether Tool is the active tool and not in the middle of an operation: when a panel's
// keyboard shortcuts act.
std::function<bool()> ActiveAndIdle(std::shared_ptr<TToolsHelper> Tools, TToolName Tool);

// The tools that have a table here, in the property bar's order.
const std::vector<TToolName>& ToolsWithOptionRows();

// The rows of Tool's panel; null for a tool without a table. The rows ask Tools for
// the tool at every use and keep no tool.
std::unique_ptr<TOptionRows> CreateToolOptionRows(TToolName Tool, std::shared_ptr<TToolsHelper> Tools,
                                                  std::shared_ptr<ICommandFactory> CommandFactory);
std::unique_ptr<TOptionRows> CreateToolOptionRows(TToolName Tool, std::shared_ptr<TToolsHelper> Tools,
                                                  const TToolOptionServices& Services);

}  // namespace velvorin
