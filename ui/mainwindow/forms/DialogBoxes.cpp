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

QString Q(const std::string& Text) { return QString::fromStdString(Text); }

QLabel* WrappedLabel(const std::string& Text, const char* Name, QWidget* Parent) {
  auto* label = new QLabel(Q(Text), Parent);
  label->setObjectName(QString::fromLatin1(Name));
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

TQDLMsgDlgBtn DefaultButton(TQDLMsgDlgButtons Buttons) {
  if (Buttons.Contains(TQDLMsgDlgBtn::OK)) return TQDLMsgDlgBtn::OK;
  if (Buttons.Contains(TQDLMsgDlgBtn::Yes)) return TQDLMsgDlgBtn::Yes;
  return TQDLMsgDlgBtn::Retry;
}

}  // namespace

const TDialogBoxes::TButtonInfo& TDialogBoxes::ButtonInfo(TQDLMsgDlgBtn Button) {
  static const TButtonInfo Infos[] = {
      {"Yes", "Yes", mrYes},          {"No", "No", mrNo},
      {"OK", "OK", mrOk},             {"Abort", "Abort", mrAbort},
      {"Retry", "Retry", mrRetry},    {"Ignore", "Ignore", mrIgnore},
      {"All", "All", mrAll},          {"NoToAll", "No to All", mrNoToAll},
      {"YesToAll", "Yes to &All", mrYesToAll}, {"Help", "Help", mrNone},
      {"Close", "Close", mrClose},    {"Append", "Append", 100},
      {"Group", "Group only", 101},   {"GroupAndContents", "Group and contents", 102},
      {"Cancel", "Cancel", mrCancel}, {"DoNotShowAgain", "Do not show again", mrNone}};
  return Infos[static_cast<size_t>(Button)];
}

const char* TDialogBoxes::Caption(TQDLMsgDlgType DialogType) {
  static const char* const Captions[] = {"Warning", "Error", "Information", "Confirm"};
  return Captions[static_cast<size_t>(DialogType)];
}

TModalResult TDialogBoxes::MessageDlg(const std::string& Message, const std::string& Details,
                                      TQDLMsgDlgType DialogType, TQDLMsgDlgButtons Buttons,
                                      const TTranslateProc& Translate, bool* DoNotShowAgain) {
  QDialog box;
  box.setObjectName(QStringLiteral("TQDLMessageDialogForm"));
  box.setWindowTitle(Q(Translate(Caption(DialogType))));
  auto* layout = new QVBoxLayout(&box);
  if (!Message.empty()) layout->addWidget(WrappedLabel(Message, "Message", &box));
  if (!Details.empty()) {
    auto* frame = new QFrame(&box);
    frame->setObjectName(QStringLiteral("DetailsFrame"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* inner = new QVBoxLayout(frame);
    inner->addWidget(WrappedLabel(Details, "Details", frame));
    layout->addWidget(frame);
  }

  auto* row = new QHBoxLayout();
  QCheckBox* check = nullptr;
  if (Buttons.Contains(TQDLMsgDlgBtn::DoNotShowAgain)) {
    check = new QCheckBox(Q(Translate("Do not show again")), &box);
    check->setObjectName(QStringLiteral("DoNotShowAgain"));
    check->setChecked(DoNotShowAgain && *DoNotShowAgain);
    row->addWidget(check);
  }
  row->addStretch(1);
  const TQDLMsgDlgBtn defaultButton = DefaultButton(Buttons);
  for (size_t i = 0; i < static_cast<size_t>(TQDLMsgDlgBtn::DoNotShowAgain); ++i) {
    const auto value = static_cast<TQDLMsgDlgBtn>(i);
    if (!Buttons.Contains(value)) continue;
    const TButtonInfo& info = ButtonInfo(value);
    auto* button = new QPushButton(Q(Translate(info.Caption)), &box);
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
  if (DialogType == TQDLMsgDlgType::Error)
    QTimer::singleShot(300, &box, [] { SaveScreenshotIfRequested(QStringLiteral("error")); });
  // Escape, closing the window and the unattended dismissal all answer Cancel.
  const int result = ExecModal(box);
  if (check && DoNotShowAgain) *DoNotShowAgain = check->isChecked();
  return result == QDialog::Rejected ? mrCancel : result;
}

bool TDialogBoxes::InputQuery(const std::string& Caption, const std::string& Prompt,
                              const TTranslateProc& Translate, std::string& Value) {
  QInputDialog box;
  box.setObjectName(QStringLiteral("TInputQueryForm"));
  box.setWindowTitle(Q(Caption));
  box.setLabelText(Q(Prompt));
  box.setTextValue(Q(Value));
  box.setOkButtonText(Q(Translate("OK")));
  box.setCancelButtonText(Q(Translate("Cancel")));
  if (ExecModal(box) != QDialog::Accepted) return false;
  Value = box.textValue().toStdString();
  return true;
}

bool TDialogBoxes::SelectDirectory(const std::string& Caption, std::string& Value) {
  QFileDialog box(nullptr, Q(Caption), Q(Value));
  box.setObjectName(QStringLiteral("SelectDirectory"));
  box.setFileMode(QFileDialog::Directory);
  box.setOption(QFileDialog::ShowDirsOnly, true);
  // The same dialog on every desktop, and one the tests can drive.
  box.setOption(QFileDialog::DontUseNativeDialog, true);
  if (ExecModal(box) != QDialog::Accepted || box.selectedFiles().isEmpty()) return false;
  Value = box.selectedFiles().first().toStdString();
  return true;
}

}  // namespace velvorin
