/*
 * Reads the object name of QApplication's active window on the main thread; the name is empty when
 * no window of this program is active.
 */
#include "ui/mainwindow/forms/ActiveForm.h"

#include <QApplication>
#include <QWidget>

#include "platform/Thread.h"

namespace velvorin {

std::string TActiveForm::Name() {
  std::string name;
  Synchronize([&name] {
    if (const QWidget* active = QApplication::activeWindow()) name = active->objectName().toStdString();
  });
  return name;
}

}  // namespace velvorin
