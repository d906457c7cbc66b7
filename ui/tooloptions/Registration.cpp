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
#include "ui/mainwindow/interfaces/Documents.h"
#include "ui/palettes/interfaces/Colors.h"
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

template <class T>
std::shared_ptr<T> Optional(TContainer& Container, const std::string& Name = {}) {
  return Container.IsRegistered<T>(Name) ? Container.Resolve<T>(Name) : nullptr;
}

// The panel of one tool made from its option rows.
template <TToolName Tool>
class TTableOptionsFrameFactory : public IToolOptionsFrameFactory {
 public:
  using TInject = velvorin::TInject<TContainer>;
  explicit TTableOptionsFrameFactory(std::shared_ptr<TContainer> Container) : FContainer(std::move(Container)) {}
  QWidget* Create() override {
    const TToolOptionServices services = Services();
    std::unique_ptr<TOptionRows> rows = FRows ? std::move(FRows) : Rows(services);
    if (!rows) return nullptr;
    auto* frame = new TToolOptionsFrame(std::move(rows), Optional<IMessenger>(*FContainer),
                                        Optional<IApplyCancelFrameFactory>(*FContainer));
    AttachPresetBoxes(*frame, services);
    return frame;
  }

  bool MayWait() override {
    if (!FRows) FRows = Rows(Services());
    return FRows && !FRows->ActsWhileHidden();
  }

 private:
  TToolOptionServices Services() const {
    TToolOptionServices services;
    services.CommandFactory = Optional<ICommandFactory>(*FContainer);
    services.FontsManager = Optional<IFontsManager>(*FContainer);
    services.ColorDialog = Optional<IColorDialog>(*FContainer);
    services.Colors = Optional<IColors>(*FContainer);
    services.Documents = Optional<IDocuments>(*FContainer);
    services.GradientLibrary = Optional<IGradientLibrary>(*FContainer);
    services.CustomShapeLibrary = Optional<ICustomShapeLibrary>(*FContainer);
    services.PresetPreview = Optional<IPresetPreview>(*FContainer);
    services.SelectorHelper = Optional<IPresetManagerSelectorHelper>(*FContainer);
    services.Dialogs = Optional<IDialogs>(*FContainer);
    std::weak_ptr<TContainer> container = FContainer;
    services.Palettes = [container]() -> std::shared_ptr<IPalettes> {
      const auto owner = container.lock();
      return owner ? Optional<IPalettes>(*owner) : nullptr;
    };
    return services;
  }

  std::unique_ptr<TOptionRows> Rows(const TToolOptionServices& Services) const {
    return CreateToolOptionRows(Tool, Optional<TToolsHelper>(*FContainer, TypeNameOf<TToolsHelper>()), Services);
  }

  std::shared_ptr<TContainer> FContainer;
  // The rows read by MayWait, kept for the panel.
  std::unique_ptr<TOptionRows> FRows;
};

template <TToolName Tool>
void AddTable() {
  TTypesRegistry::Add<IToolOptionsFrameFactory, TTableOptionsFrameFactory<Tool>>(EnumName(Tool));
}

}  // namespace

void RegisterToolOptionsTypes() {
  TTypesRegistry::Add<IPaletteFrameFactory, TOptionsFrameFactory>("TOptionsFrame");
  TTypesRegistry::Add<IBlockablePalette, TOptionsBlockablePalette>("TOptionsBlockablePalette").AsSingleton();
  TTypesRegistry::Add<IApplyCancelFrameFactory, TApplyCancelFrameFactory>().AsSingleton();
  TTypesRegistry::Add<IToolOptionsFrameFactory, TPlaybackOptionsFrameFactory>(EnumName(TToolName::Playback));
  TTypesRegistry::Add<IPenCalibrationForm, TPenCalibrationFormAccess>();
  using N = TToolName;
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
