#pragma once
// What every dialog of the program shares, so the set looks and behaves as one: a
// fixed client area laid out in pixels, OK and Cancel at the top right (OK the
// default, Cancel answering Esc), the same margins and row heights, the form
// helper's translation in the form's own context, centring on the main window, and
// the update counter that keeps change handlers quiet while the dialog itself sets
// its controls.
#include <QDialog>
#include <memory>
#include <string>

#include "commands/interfaces/Command.h"
#include "ui/controls/DialogMetrics.h"
#include "ui/controls/FormTable.h"

class QLabel;
class QPushButton;

namespace velvorin {

class ILocalization;
class TQDLButton;
class TQDLLabel;

class TDialogForm : public QDialog {
  Q_OBJECT
 public:
  TDialogForm(const char* Name, const char* Caption, int ClientWidth, int ClientHeight,
              std::shared_ptr<ILocalization> Localization, QWidget* Parent = nullptr);

  // Runs the window modally; True when it closed with OK.
  bool ShowModal();
  TQDLButton* OKBtn() const { return FOKBtn; }
  TQDLButton* CancelBtn() const { return FCancelBtn; }
  // Whether the window was closed with OK (modal result 1).
  bool Confirmed() const { return result() == QDialog::Accepted; }
  // A text translated in the form's context.
  std::string _(const std::string& Text) const;

 protected:
  // Translates the texts built so far and fixes the size; the last step of a
  // constructor.
  void FinishSetup();
  // A label at (X, Y), one row high, as wide as its text.
  TQDLLabel* AddLabel(const char* Name, const char* Text, int X, int Y);
  // A button in the button column below OK and Cancel (Index 2, 3, ...).
  TQDLButton* AddColumnButton(const char* Name, const char* Text, int Index);
  // Names and places a control made by hand, as Build places a table's rows.
  template <class T>
  T* Place(T* Control, const char* Name, int X, int Y, int Width, int Height = DialogMetrics::RowHeight) {
    PlaceControl(*Control, Name, {X, Y, Width, Height});
    return Control;
  }
  // Makes the controls of a table on the form, in its order.
  TFormControls Build(std::span<const TFormControl> Table) { return BuildForm(*this, Table); }
  void showEvent(QShowEvent* Event) override;

  std::shared_ptr<ILocalization> FLocalization;
  // Above 0 every change handler returns at once.
  int FUpdateCount = 0;
  int FClientWidth;
  int FClientHeight;

 private:
  TQDLButton* FOKBtn;
  TQDLButton* FCancelBtn;
};

// Raises the update counter for its scope.
class TUpdateGuard {
 public:
  explicit TUpdateGuard(int& Counter) : FCounter(Counter) { ++FCounter; }
  ~TUpdateGuard() { --FCounter; }
  TUpdateGuard(const TUpdateGuard&) = delete;
  TUpdateGuard& operator=(const TUpdateGuard&) = delete;

 private:
  int& FCounter;
};

// A dialog that collects the parameters of one document command.
class TCommandDialogForm : public TDialogForm, public ICommandDialog {
  Q_OBJECT
 public:
  using TDialogForm::TDialogForm;
  bool ShowModal() override { return TDialogForm::ShowModal(); }
};

}  // namespace velvorin
