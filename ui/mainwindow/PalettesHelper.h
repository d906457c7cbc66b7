#pragma once
// The palettes as the main window holds them: the default palettes factory (frames of
// the built-in palettes, made through the frame factories their folders register), the
// palettes service over those frames, the helper that docks them into the main window
// and stores their layout at the end, and the palette refresh entry (IFrames).
#include <QPointer>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Container.h"
#include "presets/interfaces/PalettesLayoutLibrary.h"
#include "services/interfaces/Preferences.h"
#include "ui/mainwindow/interfaces/Documents.h"
#include "ui/mainwindow/interfaces/Frames.h"
#include "ui/mainwindow/interfaces/PaletteFactories.h"
#include "ui/palettes/interfaces/Frames.h"
#include "ui/palettes/interfaces/Palettes.h"

namespace velvorin {

class TQDLDockArea;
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

// The palettes service over the frames of the default palettes factory. A frame that
// also is an IPalette takes part in sessions and the Window menu.
class TMainFormPalettes : public IPalettes {
 public:
  using TInject = velvorin::TInject<IDefaultPalettesFactory>;
  explicit TMainFormPalettes(std::shared_ptr<IDefaultPalettesFactory> Factory) : FFactory(std::move(Factory)) {}
  ~TMainFormPalettes() override;

  void Initialize() override;
  std::vector<std::shared_ptr<IPalette>> GetAll() override;
  void Release() override;
  std::shared_ptr<IPalette> Get(const std::string& ID) override;
  bool GetVisible(const std::string& ID) override;
  void SetVisible(const std::string& ID, bool Visible) override;
  bool LoadFrom(const TPalettesLayoutValues* Values) override;
  bool SaveTo(TPalettesLayoutValues* Values) override;
  // Docks the frames into the main window's dock area (right of the documents).
  void Attach(TQDLDockArea* DockArea);

 private:
  std::shared_ptr<IDefaultPalettesFactory> FFactory;
  std::vector<QPointer<TQDLDockFrame>> FFrames;
  QPointer<TQDLDockArea> FDockArea;
};

class TPalettesHelper {
 public:
  using TInject = velvorin::TInject<IPalettes, IPreferences, TContainer>;
  TPalettesHelper(std::shared_ptr<IPalettes> Palettes, std::shared_ptr<IPreferences> Preferences,
                  std::shared_ptr<TContainer> Container = nullptr)
      : FPalettes(std::move(Palettes)), FPreferences(std::move(Preferences)), FContainer(std::move(Container)) {}
  void Initialize(TQDLDockArea* DockArea);
  // Stores the layout when the preference SavePalettesLayout asks for it.
  void Release();
  const TPalettesLayoutValues& StoredLayout() const { return FStoredLayout; }

 private:
  std::shared_ptr<IPalettes> FPalettes;
  std::shared_ptr<IPreferences> FPreferences;
  std::shared_ptr<TContainer> FContainer;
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
