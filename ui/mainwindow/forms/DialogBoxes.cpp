/*
 * Puts the dialogs service's message box, input box and folder chooser on screen. All three run
 * modally through ExecModal.
 */
#include "ui/mainwindow/forms/DialogBoxes.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QTimer>
#include <memory>

#include "platform/ui/ModalPolicy.h"
#include "platform/ui/Screenshot.h"
#include "services/Log.h"
#include "ui/controls/Dialogs.h"

namespace velvorin {

TModalResult TDialogBoxes::MessageDlg(const std::string& Message, const std::string& Details,
                                      TQDLMsgDlgType DialogType, TQDLMsgDlgButtons Buttons,
                                      const TTranslateProc& Translate, bool* DoNotShowAgain) {
  // The last argument is true only when a pointer is given and it holds true, so a null pointer is
  // never read.
  std::unique_ptr<TMessageForm> box(CreateMessageDialog(Message, Details, DialogType, Buttons, DefaultButtonOf(Buttons),
                                                        Translate, DoNotShowAgain && *DoNotShowAgain));
  TLog<TDialogBoxes>::Info("Showing");
  // Unattended runs may ask for a picture of the screen while an error is up.
  if (DialogType == TQDLMsgDlgType::Error)
    QTimer::singleShot(300, box.get(), [] { SaveScreenshotIfRequested(QStringLiteral("error")); });
  const int result = ExecModal(*box);
  // The answer is written back only when the box made a checkbox and the caller gave somewhere to
  // put it.
  if (box->DoNotShowAgain && DoNotShowAgain) *DoNotShowAgain = box->DoNotShowAgain->isChecked();
  // A closed or escaped box reports QDialog::Rejected, which becomes mrCancel. Every other result
  // is passed through unchanged.
  return result == QDialog::Rejected ? mrCancel : result;
}

bool TDialogBoxes::InputQuery(const std::string& Caption, const std::string& Prompt,
                              const TTranslateProc& Translate, std::string& Value) {
  return velvorin::InputQuery(Caption, Prompt, Translate, Value);
}

bool TDialogBoxes::SelectDirectory(const std::string& Caption, std::string& Value) {
  QFileDialog box(nullptr, QString::fromStdString(Caption), QString::fromStdString(Value));
  box.setObjectName(QStringLiteral("SelectDirectory"));
  box.setFileMode(QFileDialog::Directory);
  box.setOption(QFileDialog::ShowDirsOnly, true);
  // The same dialog on every desktop, and one the tests can drive.
  box.setOption(QFileDialog::DontUseNativeDialog, true);
  // On cancel or an empty selection, false is returned and Value keeps the starting folder passed
  // in.
  if (ExecModal(box) != QDialog::Accepted || box.selectedFiles().isEmpty()) return false;
  Value = box.selectedFiles().first().toStdString();
  return true;
}

}  // namespace velvorin
