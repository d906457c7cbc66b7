/*
 * Base for the program's dialogs. The constructor names the window and puts OK and Cancel in the
 * button column, wired to accept and reject. Subclasses add their controls and end with
 * FinishSetup, which translates the texts, fixes the size and focuses OK. ShowModal runs the
 * window through ExecModal, and showEvent centres it on the main form.
 */
#include "ui/dialogs/DialogForm.h"

#include "platform/ui/ModalPolicy.h"
#include "ui/controls/Button.h"
#include "ui/controls/FormHelper.h"
#include "ui/controls/Labl.h"
#include "ui/mainwindow/forms/ProgramForms.h"

namespace velvorin {

using namespace DialogMetrics;

TDialogForm::TDialogForm(const char* Name, const char* Caption, int ClientWidth, int ClientHeight,
                         std::shared_ptr<ILocalization> Localization, QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      FLocalization(std::move(Localization)),
      FClientWidth(ClientWidth),
      FClientHeight(ClientHeight) {
  setObjectName(QString::fromLatin1(Name));
  setWindowTitle(QString::fromUtf8(Caption));
  FOKBtn = Place(new TQDLButton(this), "OKBtn", ButtonLeft(ClientWidth), ButtonTop(0), ButtonWidth, ButtonHeight);
  FOKBtn->setText(QStringLiteral("OK"));
  // As the default button, OK answers Enter.
  FOKBtn->setDefault(true);
  FCancelBtn =
      Place(new TQDLButton(this), "CancelBtn", ButtonLeft(ClientWidth), ButtonTop(1), ButtonWidth, ButtonHeight);
  FCancelBtn->setText(QStringLiteral("Cancel"));
  // Cancel never becomes the default when focused, so Enter still means OK.
  FCancelBtn->setAutoDefault(false);
  connect(FOKBtn, &QPushButton::clicked, this, [this] { accept(); });
  connect(FCancelBtn, &QPushButton::clicked, this, [this] { reject(); });
}

void TDialogForm::FinishSetup() {
  TFormHelper::SetupForm(this, FLocalization);
  // The size is fixed only after every control exists, to the client size given to the
  // constructor.
  setFixedSize(FClientWidth, FClientHeight);
  FOKBtn->setFocus();
}

TQDLLabel* TDialogForm::AddLabel(const char* Name, const char* Text, int X, int Y) {
  const TFormControl row{TFormControlKind::Label, Name, {X, Y}, Text};
  // A one-row table sends hand-added labels through the same BuildForm path as full tables.
  return Build({&row, 1}).Get<TQDLLabel>(Name);
}

TQDLButton* TDialogForm::AddColumnButton(const char* Name, const char* Text, int Index) {
  const TFormControl row{TFormControlKind::Button, Name, ColumnButtonPlace(FClientWidth, Index), Text};
  return Build({&row, 1}).Get<TQDLButton>(Name);
}

bool TDialogForm::ShowModal() { return ExecModal(*this) == QDialog::Accepted; }

std::string TDialogForm::_(const std::string& Text) const { return TFormHelper::Translate(this, Text); }

void TDialogForm::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  CenterOnMainForm(this);
}

}  // namespace velvorin
