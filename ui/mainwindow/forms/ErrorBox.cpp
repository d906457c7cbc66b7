#include "ui/mainwindow/forms/ErrorBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "platform/Thread.h"
#include "platform/ui/ModalPolicy.h"
#include "platform/ui/Screenshot.h"
#include "services/Application.h"
#include "services/Log.h"

namespace velvorin {

void TErrorBox::ShowErrorMessage(const std::string& Message) {
  TLog<TErrorBox>::Info("Showing");
  Synchronize([&Message] {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;  // no windows in this process
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(ProductName),
                    QString::fromStdString(Message), QMessageBox::Ok);
    box.setObjectName(QStringLiteral("ErrorBox"));
    // Give the window system a moment to put the box on screen before the picture.
    QTimer::singleShot(300, &box, [] { SaveScreenshotIfRequested(QStringLiteral("error")); });
    ExecModal(box);
  });
}

}  // namespace velvorin
