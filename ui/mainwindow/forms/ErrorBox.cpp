#include "ui/mainwindow/forms/ErrorBox.h"

#include <QApplication>
#include <memory>
#include <QTimer>

#include "platform/Thread.h"
#include "platform/ui/ModalPolicy.h"
#include "platform/ui/Screenshot.h"
#include "services/Application.h"
#include "services/Log.h"
#include "ui/controls/Dialogs.h"

namespace velvorin {

void TErrorBox::ShowErrorMessage(const std::string& Message) {
  TLog<TErrorBox>::Info("Showing");
  Synchronize([&Message] {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;  // no windows in this process
    // The program's one message box; there are no translations yet when this box is
    // needed (no dialogs service).
    std::unique_ptr<TMessageForm> box(CreateMessageDialog(Message, {}, TQDLMsgDlgType::Error, {TQDLMsgDlgBtn::OK},
                                                          TQDLMsgDlgBtn::OK, nullptr, false));
    box->setObjectName(QStringLiteral("ErrorBox"));
    box->setWindowTitle(QString::fromUtf8(ProductName));
    // Give the window system a moment to put the box on screen before the picture.
    QTimer::singleShot(300, box.get(), [] { SaveScreenshotIfRequested(QStringLiteral("error")); });
    ExecModal(*box);
  });
}

}  // namespace velvorin
