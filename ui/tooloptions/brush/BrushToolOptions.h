#pragma once
// The brush tool's panel in the property bar: a button that brings up the Brush
// palette, the tool's paint mode and mirror mode, and the most used settings of the
// active brush variant (size, opacity, grain, resaturation, bleed, flow, feature),
// each shown only while the variant's brush type offers it. The settings are the
// variant's, read and changed through the brush settings helper; their ranges are the
// brush-setting field table's.
#include <memory>

#include "platform/Container.h"
#include "tools/ToolsHelper.h"
#include "ui/palettes/interfaces/Palettes.h"
#include "ui/tooloptions/OptionRows.h"
#include "ui/tooloptions/OptionsFrame.h"

namespace velvorin {

class IBrushHistory;
class IBrushLibrary;
class ICapturedLibrary;
class IColors;
class IDialogs;
class IDocuments;
class IGradientLibrary;
class IImagestampLibrary;
class IPaperLibrary;
class IPresetManagerSelectorHelper;
class IPresetPreview;
class TBrushSettingsHelper;
class TBrushTypeHelper;
class TQDLBrushSelector;

// The settings of the variant the panel edits, by the record's field names, in row
// order.
const std::vector<std::string_view>& BrushToolOptionFields();

std::unique_ptr<TOptionRows> CreateBrushToolOptionRows(std::shared_ptr<TToolsHelper> Tools,
                                                       std::shared_ptr<TBrushSettingsHelper> Settings,
                                                       std::shared_ptr<TBrushTypeHelper> Types,
                                                       std::shared_ptr<IPalettes> Palettes,
                                                       std::shared_ptr<ICommandFactory> CommandFactory,
                                                       std::shared_ptr<IDocuments> Documents = nullptr,
                                                       std::shared_ptr<IDialogs> Dialogs = nullptr);

// Makes the brush selector of a brush panel, bound to Library, in the panel's place
// for it; the selector is the panel's child.
TQDLBrushSelector* AttachBrushSelector(TToolOptionsFrame& Frame, IBrushLibrary* Library,
                                       std::shared_ptr<IPresetPreview> Preview, std::shared_ptr<IBrushHistory> History,
                                       std::shared_ptr<IPresetManagerSelectorHelper> SelectorHelper = nullptr);

// Makes the panel's captured brush, image stamp, paper texture and gradient boxes in
// their places, each bound to its library; a library left null leaves its place empty.
void AttachBrushPresetBoxes(TToolOptionsFrame& Frame, std::shared_ptr<TBrushSettingsHelper> Settings,
                            std::shared_ptr<IPresetPreview> Preview, std::shared_ptr<ICapturedLibrary> Captured,
                            std::shared_ptr<IImagestampLibrary> Imagestamps, std::shared_ptr<IPaperLibrary> Papers,
                            std::shared_ptr<IGradientLibrary> Gradients, std::shared_ptr<IColors> Colors,
                            std::shared_ptr<IPresetManagerSelectorHelper> SelectorHelper = nullptr);

class TBrushToolOptionsFrameFactory : public IToolOptionsFrameFactory {
 public:
  using TInject = velvorin::TInject<TContainer>;
  explicit TBrushToolOptionsFrameFactory(std::shared_ptr<TContainer> Container) : FContainer(std::move(Container)) {}
  QWidget* Create() override;

 private:
  std::shared_ptr<TContainer> FContainer;
};

}  // namespace velvorin
