#pragma once
// The palette manager: owns every palette frame of the main window. It makes them
// through the palette factories at start-up, registers them by palette id (the
// frame's Ident), gives every palette- and tool-bar-style frame its dock panel in the
// dock area, answers which palettes exist and which are visible, shows and hides
// them, adds and removes custom palettes at run time (removed frames are freed 3000 ms
// after the last removal, since a removal runs inside the frame's own menu), saves
// and restores the palette layout as a flat map, and switches the palettes guard.
//
// Threads: main thread only; the release timer's list has a lock of its own.
#include <QObject>
#include <QPointer>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Container.h"
#include "services/interfaces/Messenger.h"
#include "ui/base/ReleaseTimer.h"
#include "ui/docking/ControlPanel.h"
#include "ui/docking/PropertyBarArea.h"
#include "ui/mainwindow/interfaces/PaletteFactories.h"
#include "ui/palettes/interfaces/CustomPalettes.h"
#include "ui/palettes/interfaces/Palettes.h"

namespace velvorin {

class TFireDockControlPanel;

// Frees removed palette frames 3000 ms after the last removal.
class TPalettesReleaseTimer : public TReleaseTimer {
 public:
  static constexpr int Interval = 3000;
  TPalettesReleaseTimer() : TReleaseTimer(Interval) {}
  void ReleaseFrame(QWidget* Frame) { ReleaseObject(Frame); }
};

class TPalettes : public IPalettes {
 public:
  using TInject = velvorin::TInject<IMessenger, IDefaultPalettesFactory, ICustomPalettesFactory, IPalettesGuard,
                                    IQuickAccessPaletteFactory>;
  TPalettes(std::shared_ptr<IMessenger> Messenger, std::shared_ptr<IDefaultPalettesFactory> DefaultPalettesFactory,
            std::shared_ptr<ICustomPalettesFactory> CustomPalettesFactory,
            std::shared_ptr<IPalettesGuard> PalettesGuard,
            std::shared_ptr<IQuickAccessPaletteFactory> QuickAccessFactory = nullptr);
  ~TPalettes() override;

  void Initialize() override;
  void Release() override;
  // The property bar area is the one in the dock area's window.
  void Attach(TQDLDockArea* DockArea) override;
  void Attach(TQDLPropertyBarArea* BarArea, TQDLDockArea* DockArea) override;
  bool LoadFrom(const TPalettesLayoutValues* Values) override;
  bool SaveTo(TPalettesLayoutValues* Values) override;
  std::vector<std::shared_ptr<IPalette>> GetAll() override;
  int32_t GetCount() override { return int32_t(FOrder.size()); }
  std::shared_ptr<IPalette> Get(const std::string& ID) override;
  bool GetVisible(const std::string& ID) override;
  void SetVisible(const std::string& ID, bool Value) override;
  bool Add(TQDLDockFrame* Frame) override;
  bool Remove(const std::string& ID) override;
  bool Update(const std::string& ID) override;

  // The frame and dock panel of a palette (null when unknown or not docked).
  TQDLDockFrame* Frame(const std::string& ID) const;
  TFireDockControlPanel* DockPanel(const std::string& ID) const;
  TPalettesReleaseTimer& ReleaseTimer() { return FReleaseTimer; }
  // The quick-access frame at the right end of the property bar strip; it is no
  // palette (not listed, shown, hidden or saved). Taken by Initialize.
  void SetQuickAccessFactory(std::shared_ptr<IQuickAccessPaletteFactory> Factory) {
    FQuickAccessFactory = std::move(Factory);
  }
  QWidget* QuickAccess() const { return FQuickAccess; }
  TQDLPropertyBarArea* PropertyBarArea() const { return FPropertyBarArea; }

 private:
  void Register(TQDLDockFrame* Frame);
  void CheckAreas() const;
  static IPalette* PaletteOf(TQDLDockFrame* Frame);

  std::shared_ptr<IMessenger> FMessenger;
  std::shared_ptr<IDefaultPalettesFactory> FDefaultPalettesFactory;
  std::shared_ptr<ICustomPalettesFactory> FCustomPalettesFactory;
  std::shared_ptr<IPalettesGuard> FPalettesGuard;
  std::shared_ptr<IQuickAccessPaletteFactory> FQuickAccessFactory;
  QPointer<QWidget> FQuickAccess;
  std::map<std::string, QPointer<TQDLDockFrame>> FFrames;
  std::map<std::string, QPointer<TFireDockControlPanel>> FDockPanels;
  // The palettes of the property bar area (not owning).
  std::map<std::string, TQDLDockFrame*> FPropertyBarFrames;
  std::vector<std::string> FOrder;
  QPointer<TQDLPropertyBarArea> FPropertyBarArea;
  QPointer<TQDLDockArea> FDockArea;
  TPalettesReleaseTimer FReleaseTimer;
};

}  // namespace velvorin
