#include "ui/mainwindow/forms/DialogBoxes.h"

#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/ui/ModalPolicy.h"
#include "platform/ui/Screenshot.h"
#include "services/Log.h"

namespace velvorin {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

QLabel* WrappedLabel(const std::string& text, const char* name, QWidget* parent) {
  auto* label = new QLabel(Q(text), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

TQDLMsgDlgBtn DefaultButton(TQDLMsgDlgButtons buttons) {
  if (buttons.Contains(TQDLMsgDlgBtn::OK)) return TQDLMsgDlgBtn::OK;
  if (buttons.Contains(TQDLMsgDlgBtn::Yes)) return TQDLMsgDlgBtn::Yes;
  return TQDLMsgDlgBtn::Retry;
}

}  // namespace

const TDialogBoxes::TButtonInfo& TDialogBoxes::ButtonInfo(TQDLMsgDlgBtn button) {
  static const TButtonInfo Infos[] = {
      {"Yes", "Yes", mrYes},          {"No", "No", mrNo},
      {"OK", "OK", mrOk},             {"Abort", "Abort", mrAbort},
      {"Retry", "Retry", mrRetry},    {"Ignore", "Ignore", mrIgnore},
      {"All", "All", mrAll},          {"NoToAll", "No to All", mrNoToAll},
      {"YesToAll", "Yes to &All", mrYesToAll}, {"Help", "Help", mrNone},
      {"Close", "Close", mrClose},    {"Append", "Append", 100},
      {"Group", "Group only", 101},   {"GroupAndContents", "Group and contents", 102},
      {"Cancel", "Cancel", mrCancel}, {"DoNotShowAgain", "Do not show again", mrNone}};
  return Infos[static_cast<size_t>(button)];
}

const char* TDialogBoxes::Caption(TQDLMsgDlgType dialogType) {
  static const char* const Captions[] = {"Warning", "Error", "Information", "Confirm"};
  return Captions[static_cast<size_t>(dialogType)];
}

TModalResult TDialogBoxes::MessageDlg(const std::string& message, const std::string& details,
                                      TQDLMsgDlgType dialogType, TQDLMsgDlgButtons buttons,
                                      const TTranslateProc& translate, bool* doNotShowAgain) {
  QDialog box;
  box.setObjectName(QStringLiteral("TQDLMessageDialogForm"));
  box.setWindowTitle(Q(translate(Caption(dialogType))));
  auto* layout = new QVBoxLayout(&box);
  if (!message.empty()) layout->addWidget(WrappedLabel(message, "Message", &box));
  if (!details.empty()) {
    auto* frame = new QFrame(&box);
    frame->setObjectName(QStringLiteral("DetailsFrame"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* inner = new QVBoxLayout(frame);
    inner->addWidget(WrappedLabel(details, "Details", frame));
    layout->addWidget(frame);
  }

  auto* row = new QHBoxLayout();
  QCheckBox* check = nullptr;
  if (buttons.Contains(TQDLMsgDlgBtn::DoNotShowAgain)) {
    check = new QCheckBox(Q(translate("Do not show again")), &box);
    check->setObjectName(QStringLiteral("DoNotShowAgain"));
    check->setChecked(doNotShowAgain && *doNotShowAgain);
    row->addWidget(check);
  }
  row->addStretch(1);
  const TQDLMsgDlgBtn defaultButton = DefaultButton(buttons);
  for (size_t i = 0; i < static_cast<size_t>(TQDLMsgDlgBtn::DoNotShowAgain); ++i) {
    const auto value = static_cast<TQDLMsgDlgBtn>(i);
    if (!buttons.Contains(value)) continue;
    const TButtonInfo& info = ButtonInfo(value);
    auto* button = new QPushButton(Q(translate(info.Caption)), &box);
    button->setObjectName(QString::fromLatin1(info.Name));
    button->setAutoDefault(false);
    button->setDefault(value == defaultButton);
    if (info.Result != mrNone) {
      const TModalResult result = info.Result;
      QObject::connect(button, &QPushButton::clicked, &box, [&box, result] { box.done(result); });
    }
    row->addWidget(button);
  }
  layout->addLayout(row);

  TLog<TDialogBoxes>::Info("Showing");
  // Unattended runs may ask for a picture of the screen while an error is up.
  if (dialogType == TQDLMsgDlgType::Error)
    QTimer::singleShot(300, &box, [] { SaveScreenshotIfRequested(QStringLiteral("error")); });
  // Escape, closing the window and the unattended dismissal all answer Cancel.
  const int result = ExecModal(box);
  if (check && doNotShowAgain) *doNotShowAgain = check->isChecked();
  return result == QDialog::Rejected ? mrCancel : result;
}

bool TDialogBoxes::InputQuery(const std::string& caption, const std::string& prompt,
                              const TTranslateProc& translate, std::string& value) {
  QInputDialog box;
  box.setObjectName(QStringLiteral("TInputQueryForm"));
  box.setWindowTitle(Q(caption));
  box.setLabelText(Q(prompt));
  box.setTextValue(Q(value));
  box.setOkButtonText(Q(translate("OK")));
  box.setCancelButtonText(Q(translate("Cancel")));
  if (ExecModal(box) != QDialog::Accepted) return false;
  value = box.textValue().toStdString();
  return true;
}

bool TDialogBoxes::SelectDirectory(const std::string& caption, std::string& value) {
  QFileDialog box(nullptr, Q(caption), Q(value));
  box.setObjectName(QStringLiteral("SelectDirectory"));
  box.setFileMode(QFileDialog::Directory);
  box.setOption(QFileDialog::ShowDirsOnly, true);
  // The same dialog on every desktop, and one the tests can drive.
  box.setOption(QFileDialog::DontUseNativeDialog, true);
  if (ExecModal(box) != QDialog::Accepted || box.selectedFiles().isEmpty()) return false;
  value = box.selectedFiles().first().toStdString();
  return true;
}

}  // namespace velvorin
