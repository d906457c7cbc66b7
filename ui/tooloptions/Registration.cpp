#include "ui/tooloptions/Registration.h"

#include <utility>

#include "services/TypesRegistry.h"
#include "ui/tooloptions/ApplyCancelFrame.h"
#include "ui/tooloptions/OptionsFrame.h"
#include "ui/tooloptions/PenCalibrationForm.h"
#include "ui/tooloptions/PlaybackOptionsFrame.h"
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
    auto rows = CreateToolOptionRows(Tool, Optional<TToolsHelper>(*FContainer, TypeNameOf<TToolsHelper>()),
                                     Optional<ICommandFactory>(*FContainer));
    if (!rows) return nullptr;
    return new TToolOptionsFrame(std::move(rows), Optional<IMessenger>(*FContainer),
                                 Optional<IApplyCancelFrameFactory>(*FContainer));
  }

 private:
  std::shared_ptr<TContainer> FContainer;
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
  AddTable<N::Gradient>();
  AddTable<N::Eraser>();
  AddTable<N::Stamp>();
}

}  // namespace velvorin
