#pragma once
// The about window, and the options asked before an event recording is saved.
#include "files/events/Protection.h"
#include "platform/Container.h"
#include "services/Log.h"
#include "services/interfaces/Localization.h"
#include "ui/dialogs/DialogForm.h"
#include "ui/dialogs/interfaces/Forms.h"

namespace velvorin {

class TQDLCheckBox;
class TQDLLabel;
class TQDLRadioButton;

// The program's picture with its version and the maker's notice; a click closes it.
class TAboutForm : public QDialog {
  Q_OBJECT
 public:
  static constexpr int ClientWidth = 520, ClientHeight = 350;
  explicit TAboutForm(std::shared_ptr<ILocalization> Localization, QWidget* Parent = nullptr);
  // "Version 8.0.0.0_Linux-x86_64" in English.
  std::string VersionText() const;
  TQDLLabel* VersionLabel() const { return FVersionLabel; }

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void showEvent(QShowEvent* Event) override;

 private:
  TQDLLabel* FVersionLabel;
  TQDLLabel* FCopyrightLabel;
};

class TAboutFormAccess : public IAboutForm {
 public:
  using TInject = velvorin::TInject<ILocalization>;
  explicit TAboutFormAccess(std::shared_ptr<ILocalization> Localization) : FLocalization(std::move(Localization)) {}
  void Show() override;

 private:
  using Log = TLog<TAboutFormAccess>;
  std::shared_ptr<ILocalization> FLocalization;
};

// The platform's name in version texts.
constexpr const char* PlatformText = "Linux-x86_64";

class TSaveEventsForm : public TDialogForm {
  Q_OBJECT
 public:
  explicit TSaveEventsForm(std::shared_ptr<ILocalization> Localization, QWidget* Parent = nullptr);
  TEventsProtectionKind Protection() const;
  bool EmbedPresets() const;
  TQDLRadioButton* NoProtectionBtn() const { return FNoProtectionBtn; }
  TQDLRadioButton* PlaybackOnlyBtn() const { return FPlaybackOnlyBtn; }
  TQDLCheckBox* EmbedPresetsBox() const { return FEmbedPresetsBox; }

 private:
  TQDLRadioButton* FNoProtectionBtn;
  TQDLRadioButton* FPlaybackOnlyBtn;
  TQDLCheckBox* FEmbedPresetsBox;
};

}  // namespace velvorin
