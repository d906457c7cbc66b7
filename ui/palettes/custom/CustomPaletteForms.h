#pragma once
// The windows of the custom palettes: the palette options (button size), the
// "Custom Palette" window that defines one button (what it does, what it selects,
// which palette it goes on), the "Manage Custom Palettes" window, and the helper
// behind the palettes' menus and that window.
//
// Threads: main thread, except the access object's Show, which hands the window to
// the main thread.
#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QRadioButton>
#include <memory>
#include <vector>

#include "platform/Container.h"
#include "tools/interfaces/Tools.h"
#include "ui/palettes/custom/CustomPaletteCommands.h"
#include "ui/palettes/interfaces/CustomPalettes.h"
#include "ui/palettes/interfaces/Palettes.h"

class QLabel;
class QPushButton;

namespace velvorin {

class IDialogs;
class IErrorHandler;
class ILocalization;

class TCustomFrameOptionsForm : public QDialog {
  Q_OBJECT
 public:
  explicit TCustomFrameOptionsForm(QWidget* Parent = nullptr);
  TCommandControlSize ControlSize() const;
  void SetControlSize(TCommandControlSize Size);
  QRadioButton* DefaultBtn() const { return FDefaultBtn; }
  QRadioButton* BigBtn() const { return FBigBtn; }

 private:
  QRadioButton* FDefaultBtn;
  QRadioButton* FBigBtn;
};

class IPresetSelectorFrameFactory;

// What one button does, chosen in the selector frame of its action: brushes by
// category and variant, presets of a kind, tools, or commands of the main menu.
class TAddCustomPaletteForm : public QDialog {
  Q_OBJECT
 public:
  static constexpr int ClientWidth = 586, ClientHeight = 477;
  // Frames is the maker of the selector frames; without it no frame is shown and the
  // command stays empty.
  TAddCustomPaletteForm(std::shared_ptr<IPalettes> Palettes, std::shared_ptr<IPresetSelectorFrameFactory> Frames,
                        std::shared_ptr<ILocalization> Localization, QWidget* Parent = nullptr);

  // The actions the window offers, in the command box's order.
  static const std::vector<TCustomPaletteAction>& Actions();
  TCustomPaletteAction Action() const;
  void SetAction(TCustomPaletteAction Action);
  void SetTargetEnabled(bool Value);
  // Empty for "New custom palette".
  std::string Target() const;
  TCustomPaletteCommand Command() const;

  QComboBox* CommandBox() const { return FCommandBox; }
  QComboBox* TargetBox() const { return FTargetBox; }
  // The selector frame of an action (null without one).
  QWidget* Frame(TCustomPaletteAction Action) const;

 private:
  QComboBox* FCommandBox;
  QComboBox* FTargetBox;
  QLabel* FTargetLabel;
  std::vector<QWidget*> FSelectorFrames;  // in the order of Actions()
  std::vector<std::string> FTargetIds;
};

// Shows the button window on the main thread.
class TAddCustomPaletteFormAccess : public IAddCustomPaletteForm {
 public:
  using TInject = velvorin::TInject<IPalettes, IPresetSelectorFrameFactory, ILocalization>;
  TAddCustomPaletteFormAccess(std::shared_ptr<IPalettes> Palettes, std::shared_ptr<IPresetSelectorFrameFactory> Frames,
                              std::shared_ptr<ILocalization> Localization)
      : FPalettes(std::move(Palettes)), FFrames(std::move(Frames)), FLocalization(std::move(Localization)) {}
  bool Show(TCustomPaletteAction Action, std::string& Target, TCustomPaletteCommand& Command) override;
  bool Show(std::string& Target, TCustomPaletteCommand& Command) override;
  bool Show(TCustomPaletteCommand& Command) override;

 private:
  bool ShowForm(TCustomPaletteAction Action, bool TargetEnabled, std::string& Target, TCustomPaletteCommand& Command);
  std::shared_ptr<IPalettes> FPalettes;
  std::shared_ptr<IPresetSelectorFrameFactory> FFrames;
  std::shared_ptr<ILocalization> FLocalization;
};

class TManageCustomPalettesHelper : public IManageCustomPalettesHelper {
 public:
  using TInject = velvorin::TInject<IPalettes, ICustomPalettesFactory, IAddCustomPaletteForm, ILocalization, IDialogs>;
  TManageCustomPalettesHelper(std::shared_ptr<IPalettes> Palettes, std::shared_ptr<ICustomPalettesFactory> Factory,
                              std::shared_ptr<IAddCustomPaletteForm> AddForm, std::shared_ptr<ILocalization> Localization,
                              std::shared_ptr<IDialogs> Dialogs);
  bool NewPalette() override;
  bool RenamePalette(ICustomPalette& Palette) override;
  bool DeletePalette(ICustomPalette& Palette) override;
  bool AddCommand(ICustomPalette& Palette) override;
  bool AddCommand(TCustomPaletteAction Action) override;
  bool RemoveCommand(ICustomPalette& Palette) override;

  // True when no palette has that title, letter case ignored.
  bool IsPaletteNameFree(const std::string& Name);
  // "Custom palette N" for the first free N of 1..999.
  std::string NextCustomPaletteName();

 private:
  bool CreatePalette(const TCustomPaletteCommand& Command);
  std::string Translate(const std::string& Text) const;
  std::shared_ptr<IPalettes> FPalettes;
  std::shared_ptr<ICustomPalettesFactory> FFactory;
  std::shared_ptr<IAddCustomPaletteForm> FAddForm;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IDialogs> FDialogs;
};

// The custom palettes among the registered palettes, in registry order.
std::vector<ICustomPalette*> RegisteredCustomPalettes(IPalettes& Palettes);

class TManageCustomPalettesForm : public QDialog {
  Q_OBJECT
 public:
  TManageCustomPalettesForm(std::shared_ptr<IPalettes> Palettes, std::shared_ptr<IManageCustomPalettesHelper> Helper,
                            std::shared_ptr<IErrorHandler> ErrorHandler, QWidget* Parent = nullptr);
  QListWidget* PalettesBox() const { return FPalettesBox; }
  // The line shown in the empty list, saying how a palette comes about.
  QLabel* EmptyHint() const { return FEmptyHint; }
  void NewClick();
  void RenameClick();
  void DeleteClick();

 private:
  void Fill(int Index);
  void UpdateControls();
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  template <class TWork>
  void Guarded(TWork&& Work);
  QListWidget* FPalettesBox;
  QLabel* FEmptyHint;
  QPushButton* FRenameBtn = nullptr;
  QPushButton* FDeleteBtn = nullptr;
  std::vector<ICustomPalette*> FCustomPalettes;
  std::shared_ptr<IPalettes> FPalettes;
  std::shared_ptr<IManageCustomPalettesHelper> FHelper;
  std::shared_ptr<IErrorHandler> FErrorHandler;
};

}  // namespace velvorin
