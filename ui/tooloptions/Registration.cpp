/*
 * Registers the property bar's types with the types registry. The bar's factory and
 * blockable-palette access go under fixed names, the apply-cancel factory as a singleton,
 * Playback's panel factory under its tool name, and one table-driven factory per listed tool. Each
 * table factory gathers its injected services into a TToolOptionServices, builds its tool's option
 * rows from it, and makes a TToolOptionsFrame from those rows with its preset boxes attached.
 * MayWait builds the rows early and keeps them, so the following Create does not build them again.
 */
#include "ui/tooloptions/Registration.h"

#include <utility>

#include "document/fonts/interfaces/FontsManager.h"
#include "presets/interfaces/CustomShapeLibrary.h"
#include "presets/interfaces/GradientLibrary.h"
#include "presets/interfaces/PresetPreview.h"
#include "services/TypesRegistry.h"
#include "services/interfaces/Dialogs.h"
#include "ui/dialogs/interfaces/ColorDialog.h"
#include "ui/dialogs/interfaces/PresetSelector.h"
#include "workspace/interfaces/Documents.h"
#include "workspace/interfaces/Colors.h"
#include "ui/palettes/interfaces/Palettes.h"
#include "ui/tooloptions/ApplyCancelFrame.h"
#include "ui/tooloptions/OptionsFrame.h"
#include "ui/tooloptions/PenCalibrationForm.h"
#include "ui/tooloptions/PlaybackOptionsFrame.h"
#include "ui/tooloptions/PresetBoxBinding.h"
#include "ui/tooloptions/PropertyBar.h"
#include "ui/tooloptions/ToolOptionTables.h"

namespace velvorin {

namespace {

// The panel of one tool made from its option rows.
template <TToolName Tool>
class TTableOptionsFrameFactory : public IToolOptionsFrameFactory {
 public:
  using TInject = velvorin::TInject<TContainer, TToolsHelper, IMessenger, IApplyCancelFrameFactory, ICommandFactory,
                                    IFontsManager, IColorDialog, IColors, IDocuments, IGradientLibrary,
                                    ICustomShapeLibrary, IPresetPreview, IPresetManagerSelectorHelper, IDialogs>;
  // The parameters come in the order of the TInject list above. The container itself is kept only
  // weakly, inside Palettes.
  TTableOptionsFrameFactory(
      std::shared_ptr<TContainer> Container, std::shared_ptr<TToolsHelper> Tools, std::shared_ptr<IMessenger> Messenger,
      std::shared_ptr<IApplyCancelFrameFactory> ApplyCancel, std::shared_ptr<ICommandFactory> CommandFactory,
      std::shared_ptr<IFontsManager> FontsManager, std::shared_ptr<IColorDialog> ColorDialog,
      std::shared_ptr<IColors> Colors, std::shared_ptr<IDocuments> Documents,
      std::shared_ptr<IGradientLibrary> GradientLibrary, std::shared_ptr<ICustomShapeLibrary> CustomShapeLibrary,
      std::shared_ptr<IPresetPreview> PresetPreview, std::shared_ptr<IPresetManagerSelectorHelper> SelectorHelper,
      std::shared_ptr<IDialogs> Dialogs)
      : FTools(std::move(Tools)), FMessenger(std::move(Messenger)), FApplyCancel(std::move(ApplyCancel)) {
    FServices.CommandFactory = std::move(CommandFactory);
    FServices.FontsManager = std::move(FontsManager);
    FServices.ColorDialog = std::move(ColorDialog);
    FServices.Colors = std::move(Colors);
    FServices.Documents = std::move(Documents);
    FServices.GradientLibrary = std::move(GradientLibrary);
    FServices.CustomShapeLibrary = std::move(CustomShapeLibrary);
    FServices.PresetPreview = std::move(PresetPreview);
    FServices.SelectorHelper = std::move(SelectorHelper);
    FServices.Dialogs = std::move(Dialogs);
    // Held weakly so the services table does not keep the container alive; once the container is
    // gone, Palettes yields null.
    std::weak_ptr<TContainer> container = Container;
    // Palettes are resolved when a row first asks for them, not when the factory is made.
    FServices.Palettes = [container]() -> std::shared_ptr<IPalettes> {
      const auto owner = container.lock();
      return owner ? owner->Resolve<IPalettes>() : nullptr;
    };
  }

  QWidget* Create() override {
    // The rows kept by MayWait serve one panel; any later Create builds fresh rows. No rows gives
    // no panel, and the bar then records no entry for the tool.
    std::unique_ptr<TOptionRows> rows = FRows ? std::move(FRows) : Rows();
    if (!rows) return nullptr;
    auto* frame = new TToolOptionsFrame(std::move(rows), FMessenger, FApplyCancel);
    // Fills the panel's preset box places whose libraries the services hold.
    AttachPresetBoxes(*frame, FServices);
    return frame;
  }

  // The bar asks this before Create. It waits only when there are rows and they do not act while
  // hidden. Without rows it returns false, so the bar calls Create at once and gets no panel.
  bool MayWait() override {
    if (!FRows) FRows = Rows();
    return FRows && !FRows->ActsWhileHidden();
  }

 private:
  std::unique_ptr<TOptionRows> Rows() const { return CreateToolOptionRows(Tool, FTools, FServices); }

  std::shared_ptr<TToolsHelper> FTools;
  std::shared_ptr<IMessenger> FMessenger;
  std::shared_ptr<IApplyCancelFrameFactory> FApplyCancel;
  TToolOptionServices FServices;
  // The rows read by MayWait, kept for the panel.
  std::unique_ptr<TOptionRows> FRows;
};

template <TToolName Tool>
void AddTable() {
  // Registered under EnumName(Tool), the name TOptionsFrame resolves each tool's factory by.
  TTypesRegistry::Add<IToolOptionsFrameFactory, TTableOptionsFrameFactory<Tool>>(EnumName(Tool));
}

}  // namespace

void RegisterToolOptionsTypes() {
  // The registered name "TOptionsFrame" is how the palettes factory finds the bar.
  TTypesRegistry::Add<IPaletteFrameFactory, TOptionsFrameFactory>("TOptionsFrame");
  TTypesRegistry::Add<IBlockablePalette, TOptionsBlockablePalette>("TOptionsBlockablePalette").AsSingleton();
  TTypesRegistry::Add<IApplyCancelFrameFactory, TApplyCancelFrameFactory>().AsSingleton();
  // Playback gets its own panel factory rather than one built from option rows.
  TTypesRegistry::Add<IToolOptionsFrameFactory, TPlaybackOptionsFrameFactory>(EnumName(TToolName::Playback));
  TTypesRegistry::Add<IPenCalibrationForm, TPenCalibrationFormAccess>();
  using N = TToolName;
  // Each of these tools gets a panel built from its option rows.
  AddTable<N::Hand>();
  AddTable<N::Zoom>();
  AddTable<N::Dropper>();
  AddTable<N::RotateView>();
  AddTable<N::Move>();
  AddTable<N::Selection>();
  AddTable<N::MagicWand>();
  AddTable<N::Lasso>();
  AddTable<N::Crop>();
  AddTable<N::PaintBucket>();
  AddTable<N::PerspectiveGrid>();
  AddTable<N::Shape>();
  AddTable<N::Gradient>();
  AddTable<N::Text>();
  AddTable<N::LayerTransform>();
  AddTable<N::SelectionTransform>();
  AddTable<N::Eraser>();
  AddTable<N::Stamp>();
}

}  // namespace velvorin
