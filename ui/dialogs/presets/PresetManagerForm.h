#pragma once
// The preset manager window, its session entry and the import and export service.
#include <QDialog>
#include <functional>
#include <map>
#include <memory>

#include "platform/Container.h"
#include "presets/interfaces/PresetPreview.h"
#include "presets/interfaces/Presets.h"
#include "services/interfaces/Localization.h"
#include "services/Subscriptions.h"
#include "services/interfaces/Dialogs.h"
#include "services/interfaces/ErrorHandler.h"
#include "services/interfaces/SessionStore.h"
#include "ui/dialogs/interfaces/Forms.h"
#include "ui/dialogs/interfaces/PresetImport.h"
#include "ui/dialogs/interfaces/PresetManagerHelpers.h"
#include "ui/dialogs/interfaces/PresetSelector.h"

class QAbstractButton;
class QComboBox;
class QMenu;
class QStackedWidget;
class QToolButton;

namespace velvorin {

// The view styles the window keeps for the whole run, stored in the session's
// Windows section; every one List at the first start.
struct TPresetManagerViewStyles {
  TQDLPresetViewStyle Category = TQDLPresetViewStyle::List;
  TQDLPresetViewStyle Variant = TQDLPresetViewStyle::List;
  TQDLPresetViewStyle Paper = TQDLPresetViewStyle::List;
  TQDLPresetViewStyle Imagestamp = TQDLPresetViewStyle::List;
  TQDLPresetViewStyle Captured = TQDLPresetViewStyle::List;
  TQDLPresetViewStyle Gradient = TQDLPresetViewStyle::List;
  TQDLPresetViewStyle CustomShape = TQDLPresetViewStyle::List;
  static TPresetManagerViewStyles& Current();
  // The style of a page other than Brushes.
  TQDLPresetViewStyle& Of(TPresetSelectorPreset Page);
};

class TPresetManagerSession : public ISessionEntry {
 public:
  TSessionSection GetSection() override { return TSessionSection::Windows; }
  bool LoadValues(const TSessionValues* Values) override;
  bool SaveValues(TSessionValues* Values) override;
};

// What the window works with; a missing helper leaves its page's actions doing nothing.
struct TPresetManagerFormServices {
  std::shared_ptr<IMessenger> Messenger;
  std::shared_ptr<IPresets> Presets;
  std::shared_ptr<IPresetPreview> Preview;
  std::shared_ptr<ILocalization> Localization;
  std::shared_ptr<IErrorHandler> ErrorHandler;
  std::shared_ptr<IPresetManagerImportExportHelper> ImportExport;
  std::shared_ptr<IPresetManagerBrushesHelper> Brushes;
  std::shared_ptr<IPresetManagerPaperHelper> Paper;
  std::shared_ptr<IPresetManagerImagestampHelper> Imagestamp;
  std::shared_ptr<IPresetManagerCapturedHelper> Captured;
  std::shared_ptr<IPresetManagerGradientHelper> Gradient;
  std::shared_ptr<IPresetManagerCustomShapeHelper> CustomShape;
  static TPresetManagerFormServices From(TContainer& Container);
};

// The preset manager: a page per preset library, chosen in the type box, each a
// selector frame; the buttons under it and the page's menu hand the selected preset
// to the kind's operations service, which asks its own questions. The window holds no
// preset data: the frames follow the libraries' messages.
class TPresetManagerForm : public QDialog {
  Q_OBJECT
 public:
  static constexpr int ClientWidth = 632, ClientHeight = 550;
  explicit TPresetManagerForm(TPresetManagerFormServices Services, QWidget* Parent = nullptr);
  ~TPresetManagerForm() override;

  void ShowPreset(TPresetSelectorPreset Page);
  TPresetSelectorPreset GetCurrentPreset() const;
  QWidget* Frame(TPresetSelectorPreset Page) const;
  TGUID GetSelectedPreset() const;
  TGUID GetSelectedCategory() const;
  TGUID GetSelectedVariant() const;

  QComboBox* PresetBox() const { return FPresetBox; }
  QToolButton* MenuBtn() const { return FMenuBtn; }
  QWidget* SecondaryLayout() const { return FSecondaryLayout; }
  QWidget* PrimaryLayout() const { return FPrimaryLayout; }
  QAbstractButton* Button(const char* Name) const;
  // The page's menu (as the menu button shows it) and an item of any page's menu.
  QMenu* PageMenu(TPresetSelectorPreset Page) const;
  QAction* MenuItem(const char* Key) const;
  // Enabled and checked states as the page's menu opens.
  void PreparePageMenu(TPresetSelectorPreset Page);
  void UpdateButtons();

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void CreateSelectorFrames();
  void CreateMenus();
  void ApplySessionStyles();
  // Runs Action unless another is running or the window is updating; an error is
  // reported and the window stays as it was.
  void ExecuteAction(const std::function<void()>& Action);
  IPresetManagerItemHelper* PageHelper(TPresetSelectorPreset Page) const;
  void Rename(bool Secondary);
  void Delete(bool Secondary);
  void Arrange(bool Secondary, bool Up);
  void Export();
  void SetPageStyle(TQDLPresetViewStyle Style);
  void SetBrushStyle(bool Category, TQDLPresetViewStyle Style);

  TPresetManagerFormServices FServices;
  int32_t FUpdateCount = 0;
  std::map<TPresetSelectorPreset, QWidget*> FSelectorFrames;
  std::map<TPresetSelectorPreset, QMenu*> FMenus;
  std::map<std::string, QAction*> FItems;
  TMessengerSubscriptions FMessageSubscriptions;
  QComboBox* FPresetBox;
  QToolButton* FMenuBtn;
  QStackedWidget* FSelectorLayout;
  QWidget* FBottomLayout;
  QWidget* FPrimaryLayout;
  QWidget* FSecondaryLayout;
};

// The preset manager as commands open it: a new window each time, modal, on the main thread.
class TPresetManagerFormAccess : public IPresetManagerForm {
 public:
  using TInject = velvorin::TInject<TContainer>;
  explicit TPresetManagerFormAccess(std::shared_ptr<TContainer> Container) : FContainer(Container) {}
  void Show() override;

 private:
  std::weak_ptr<TContainer> FContainer;
};

}  // namespace velvorin
