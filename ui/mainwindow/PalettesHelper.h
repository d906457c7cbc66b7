#pragma once
// The palettes as the main window holds them: the default palettes factory (frames of
// the built-in palettes, made through the frame factories their folders register), the
// helper that docks the palettes service's frames into the main window and stores their
// layout at the end, and the palette refresh entry (IFrames).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Container.h"
#include "presets/interfaces/PalettesLayoutLibrary.h"
#include "services/interfaces/Preferences.h"
#include "workspace/interfaces/Documents.h"
#include "workspace/interfaces/Frames.h"
#include "ui/mainwindow/interfaces/PaletteFactories.h"
#include "ui/palettes/interfaces/Frames.h"
#include "ui/palettes/interfaces/Palettes.h"

namespace velvorin {

class TQDLDockArea;
class TQDLPropertyBarArea;
class TQDLDockFrame;

// The frame class names of the built-in palettes, in their order.
const std::vector<std::string>& DefaultPaletteFrameNames();

class TDefaultPalettesFactory : public IDefaultPalettesFactory {
 public:
  using TInject = velvorin::TInject<TContainer>;
  explicit TDefaultPalettesFactory(std::shared_ptr<TContainer> Container) : FContainer(std::move(Container)) {}
  std::vector<TQDLDockFrame*> CreateAll() override;

 private:
  std::shared_ptr<TContainer> FContainer;
};

class TPalettesHelper {
 public:
  using TInject = velvorin::TInject<IPalettes, IPalettesLayoutLibrary, IPreferences>;
  TPalettesHelper(std::shared_ptr<IPalettes> Palettes, std::shared_ptr<IPalettesLayoutLibrary> PalettesLayout,
                  std::shared_ptr<IPreferences> Preferences)
      : FPalettes(std::move(Palettes)),
        FPalettesLayout(std::move(PalettesLayout)),
        FPreferences(std::move(Preferences)) {}
  void Initialize(TQDLPropertyBarArea* BarArea, TQDLDockArea* DockArea);
  // Stores the layout when the preference SavePalettesLayout asks for it.
  void Release();
  const TPalettesLayoutValues& StoredLayout() const { return FStoredLayout; }

 private:
  std::shared_ptr<IPalettes> FPalettes;
  std::shared_ptr<IPalettesLayoutLibrary> FPalettesLayout;
  std::shared_ptr<IPreferences> FPreferences;
  TPalettesLayoutValues FStoredLayout;
};

// The one entry through which windows, tools and commands ask the palettes to refresh.
// A palette that does not exist is skipped; until then only the document's own status
// bar follows the history.
// Calls may come from any thread (commands run on workers): each is handed to the main
// thread without waiting.
class TFrames : public IFrames {
 public:
  using TInject = velvorin::TInject<TContainer>;
  explicit TFrames(std::shared_ptr<TContainer> Container) : FContainer(std::move(Container)) {}
  void Initialize() override;
  void UpdateLayers(TFrameUpdateOptions Options) override;
  void UpdateLayers(int32_t SelectedItem, TFrameUpdateOptions Options) override;
  void UpdateHistory(TFrameUpdateOptions Options) override;
  void UpdateSelections(TFrameUpdateOptions Options) override;
  void UpdateSelections(int32_t SelectedItem, TFrameUpdateOptions Options) override;
  void UpdateNavigator(TFrameNavigatorUpdateOptions Options) override;
  void UpdateNavigator(int32_t DocumentID, TFrameNavigatorUpdateOptions Options) override;
  void UpdateInfo(TFrameInfoUpdateOptions Options, int32_t X, int32_t Y) override;
  void UpdateInfo(TFrameInfoUpdateOptions Options, const TColorRGB8& Color) override;

 private:
  std::shared_ptr<TContainer> FContainer;
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<ILayersFrame> FLayers;
  std::shared_ptr<IHistoryFrame> FHistory;
  std::shared_ptr<ISelectionsFrame> FSelections;
  std::shared_ptr<INavigatorFrame> FNavigator;
  std::shared_ptr<IInfoFrame> FInfo;
};

}  // namespace velvorin
