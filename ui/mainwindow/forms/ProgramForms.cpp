/*
 * Helpers shared by the program's own windows: finding the visible main form and centring on it,
 * the logo and label factories, and a guard that runs work on the main thread only when the
 * process has a widget application.
 */
#include "ui/mainwindow/forms/ProgramForms.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>

#include "platform/Container.h"
#include "platform/Thread.h"
#include "services/interfaces/Localization.h"
#include "ui/controls/FormHelper.h"
#include "ui/controls/Labl.h"
#include "ui/controls/SharedImages.h"

namespace velvorin {

QWidget* MainFormWidget() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->objectName() == QLatin1String("MainForm") && widget->isVisible()) return widget;
  return nullptr;
}

void CenterOnMainForm(QWidget* Form) {
  if (QWidget* main = MainFormWidget()) {
    TFormHelper::CenterForm(Form, main);
    return;
  }
  // Without a visible main form, the window is centred on the primary screen's available area. A
  // 400 by 300 window on an area centred at 960,540 is moved to 760,390.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    Form->move(screen->availableGeometry().center() - QPoint(Form->width() / 2, Form->height() / 2));
}

QLabel* NewLogoLabel(QWidget* Parent, int Size) {
  auto* logo = new QLabel(Parent);
  logo->setObjectName(QStringLiteral("LogoImage"));
  QPixmap icon;
  LoadMainIconBitmap(icon, Size, Size);
  logo->setPixmap(icon);
  logo->setFixedSize(Size, Size);
  return logo;
}

QLabel* NewLabel(QWidget* Parent, const char* Name, int X, int Y, int Width, int Height, bool Bold, int PixelSize) {
  auto* label = new TQDLLabel(Parent);
  label->setObjectName(QString::fromLatin1(Name));
  label->setGeometry(X, Y, Width, Height);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setWordWrap(true);
  QFont font = label->font();
  font.setBold(Bold);
  // A PixelSize of 0 or below keeps the label's default font size.
  if (PixelSize > 0) font.setPixelSize(PixelSize);
  label->setFont(font);
  return label;
}

bool RunOnMainThread(const std::function<void()>& Work) {
  // A process without a QApplication, such as one with only a QCoreApplication, returns false and
  // never runs Work.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  Synchronize(Work);
  return true;
}

}  // namespace velvorin
