/*
 * Builds the system information dialog and shows it through an access object. The constructor puts
 * a read-only, unwrapped monospace memo, filled from ISystemInformation, beside a fixed-width
 * column with OK and Copy. showEvent centres the dialog on the main window each time it appears.
 * The access class's Show builds a new form on the main thread for each call and runs it modally,
 * so every dialog lives only for that one call.
 */
#include "ui/mainwindow/forms/SystemInformationForm.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "platform/ui/ModalPolicy.h"
#include "services/interfaces/ErrorHandler.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/SystemInformation.h"
#include "ui/controls/Button.h"
#include "ui/controls/FormHelper.h"
#include "ui/controls/Memo.h"
#include "ui/mainwindow/forms/ProgramForms.h"

namespace velvorin {

TSystemInformationForm::TSystemInformationForm(std::shared_ptr<ISystemInformation> SystemInformation,
                                               std::shared_ptr<IErrorHandler> ErrorHandler,
                                               std::shared_ptr<ILocalization> Localization, QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      FErrorHandler(std::move(ErrorHandler)) {
  setObjectName(QStringLiteral("SystemInformationForm"));
  setWindowTitle(QStringLiteral("System Information"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(16);
  FInformationEdit = new TQDLMemo(this);
  FInformationEdit->setObjectName(QStringLiteral("InformationEdit"));
  FInformationEdit->setReadOnly(true);
  FInformationEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont mono(QStringLiteral("Liberation Mono"));
  mono.setStyleHint(QFont::Monospace);
  mono.setPixelSize(12);
  FInformationEdit->setFont(mono);
  // The memo gets stretch 1, so any resizing goes to the text while the button column keeps its
  // fixed 100 pixels.
  layout->addWidget(FInformationEdit, 1);

  auto* buttons = new QWidget(this);
  buttons->setObjectName(QStringLiteral("ButtonsLayout"));
  buttons->setFixedWidth(100);
  auto* column = new QVBoxLayout(buttons);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  auto* ok = new TQDLButton(buttons);
  ok->setObjectName(QStringLiteral("OkBtn"));
  ok->setText(QStringLiteral("OK"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, [this] { accept(); });
  auto* copy = new TQDLButton(buttons);
  copy->setObjectName(QStringLiteral("CopyBtn"));
  copy->setText(QStringLiteral("Copy"));
  // Copy is not auto-default, so Enter keeps going to OK, the default button.
  copy->setAutoDefault(false);
  connect(copy, &QPushButton::clicked, this, [this] { CopyClick(); });
  column->addWidget(ok);
  column->addWidget(copy);
  column->addStretch(1);
  layout->addWidget(buttons);

  TFormHelper::SetupForm(this, Localization);
  // Without a system information service the memo stays empty. Otherwise each report line becomes
  // one memo line, joined with newlines.
  if (SystemInformation) {
    QStringList lines;
    for (const std::string& line :
         SystemInformation->Get({TSystemInformationContent::Defaults, TSystemInformationContent::FileVersions}, {}))
      lines.append(QString::fromStdString(line));
    FInformationEdit->setPlainText(lines.join(u'\n'));
  }
  // The user may shrink the dialog to 560 x 300; it opens at 672 x 400.
  setMinimumSize(MinWidth, MinHeight);
  resize(ClientWidth, ClientHeight);
  ok->setFocus();
}

void TSystemInformationForm::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  CenterOnMainForm(this);
}

void TSystemInformationForm::CopyClick() {
  try {
    // selectAll highlights the text in the memo, so the user sees what was copied. The clipboard
    // gets the whole plain text, whatever was selected before.
    FInformationEdit->selectAll();
    QApplication::clipboard()->setText(FInformationEdit->toPlainText());
  } catch (const std::exception&) {
    // The generic command error is shown only when an error handler was given; otherwise the
    // failure is dropped.
    if (FErrorHandler) FErrorHandler->ShowError(TErrorCode::ExecuteCommand);
  }
}

void TSystemInformationFormAccess::Show() {
  Log::Info("Showing");
  // Capturing by reference holds because RunOnMainThread waits for the work to finish. The form is
  // a stack object, destroyed as soon as ExecModal returns.
  RunOnMainThread([&] {
    TSystemInformationForm form(FInformation, FErrorHandler, FLocalization);
    ExecModal(form);
  });
}

}  // namespace velvorin
