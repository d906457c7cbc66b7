#include "ui/mainwindow/forms/StartupForm.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <stdexcept>

#include "platform/Thread.h"
#include "platform/ui/Screenshot.h"
#include "services/Application.h"
#include "services/ApplicationFolders.h"
#include "services/Log.h"
#include "services/SingleInstance.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/SingleInstance.h"

namespace velvorin {

using Log = TLog<TStartupForm>;

TStartupForm::TStartupForm(std::shared_ptr<TContainer> Container, QWidget* Parent)
    : QWidget(Parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      FContainer(std::move(Container)),
      FMessenger(FContainer->Resolve<IMessenger>()),
      FErrorHandler(FContainer->Resolve<IErrorHandler>()) {
  setObjectName(QStringLiteral("StartupForm"));
  setWindowTitle(QString::fromUtf8(ProductName));
  setFixedSize(ClientWidth, ClientHeight);
  setCursor(Qt::WaitCursor);

  FStatusLabel = new QLabel(this);
  FStatusLabel->setObjectName(QStringLiteral("StatusLabel"));
  FStatusLabel->setGeometry(8, ClientHeight - 17 - 24, ClientWidth - 16, 24);
  FStatusLabel->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
  FStatusLabel->setWordWrap(false);
  // Light on the splash's dark picture in every style: the styles' own label colour
  // (dark in the light style) would vanish in it.
  FStatusLabel->setStyleSheet(QStringLiteral("QLabel { color: #E8E8EC; background: transparent; }"));
  FStatusLabel->setText(QString::fromStdString(Translate("Initializing Application")));

  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());

  FMessageSubscriptions.Subscribe(*FMessenger, MakeListener(this, &TStartupForm::OnStatusChanged),
                                  {MessageClassOf<TStartupShutdownStatusChangedMessage>()});
}

TStartupForm::~TStartupForm() { FMessageSubscriptions.Unsubscribe(*FMessenger); }

std::string TStartupForm::Translate(const std::string& Text) {
  return FContainer->Resolve<ILocalization>()->TranslateText(Text);
}

QString TStartupForm::StatusText() const { return FStatusLabel->text(); }

void TStartupForm::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  if (FStartingUp) return;
  FStartingUp = true;
  update();
  // The splash is painted before start-up takes the main thread: its first paint
  // starts the steps (see paintEvent), this timer only when no paint comes. Timers
  // belong to the form, so a form freed in the meantime starts nothing.
  QTimer::singleShot(StartupDelayMilliseconds, this, [this] { RunStartup(); });
}

void TStartupForm::RunStartup() {
  // The status lines serve the event loop, where the other trigger may fire.
  if (FFinished || FStartupBegun) return;
  FStartupBegun = true;
  Log::Verbose("Starting up...");
  try {
    FContainer->Resolve<IStartupShutdown>()->Startup();
  } catch (const std::exception& e) {
    // Without a driver nothing can start; the pool task that called us would only
    // keep the exception to itself and leave the splash up for ever.
    Log::Error(e, "Startup failed");
    FErrorHandler->ShowError(TErrorCode::Startup, true);
    return;
  }
  ShowMainForm();
}

void TStartupForm::OnStatusChanged(const void*, const TStartupShutdownStatusChangedMessage& Message) {
  const std::weak_ptr<int> alive = FAlive;
  const std::string text = Message.ValueA();
  const bool addDot = Message.ValueB();
  Synchronize([this, alive, text, addDot] {
    if (alive.lock()) UpdateStatus(text, addDot);
  });
}

void TStartupForm::UpdateStatus(const std::string& Text, bool AddDot) {
  QString status = QString::fromStdString(Translate(Text));
  if (AddDot) {
    ++FDotCount;
    status += QString(FDotCount, QLatin1Char('.'));
  }
  FStatusLabel->setText(status);
  repaint();
  QCoreApplication::processEvents();
  SaveScreenshotIfRequested();
}

void TStartupForm::ShowMainForm() {
  FFinished = true;
  try {
    Log::Verbose("Startup finished, showing mainform");
    hide();
    TApplicationHelper::SetState(TApplicationState::Running);
    QWidget* mainForm = FContainer->Resolve<IMainFormCreator>()->CreateMainForm();
    mainForm->show();
    // The main window listens now: arguments other copies handed over so far follow.
    if (auto single = std::dynamic_pointer_cast<TSingleInstance>(FContainer->Resolve<ISingleInstance>()))
      single->StartDelivery();
    close();
    deleteLater();
  } catch (const std::exception& e) {
    Log::Error(e, "Failed to show the main window");
    FErrorHandler->ShowError(TErrorCode::StartupShowMainForm);
    QCoreApplication::exit(ExitCodeClosedOnError);
  }
}

void TStartupForm::paintEvent(QPaintEvent*) {
  // The splash picture: the shared images service does not exist yet, so it is
  // drawn here.
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient gradient(0, 0, ClientWidth, ClientHeight);
  gradient.setColorAt(0.0, QColor(0x2B, 0x1F, 0x3A));
  gradient.setColorAt(1.0, QColor(0x12, 0x3A, 0x4A));
  painter.fillRect(rect(), gradient);
  QFont title = font();
  title.setPointSize(34);
  title.setBold(true);
  painter.setFont(title);
  painter.setPen(QColor(0xF4, 0xEE, 0xE0));
  painter.drawText(QRect(0, 110, ClientWidth, 70), Qt::AlignCenter, QString::fromUtf8(ProductName));
  QFont version = font();
  version.setPointSize(12);
  painter.setFont(version);
  painter.setPen(QColor(0xC8, 0xC0, 0xB0));
  painter.drawText(QRect(0, 180, ClientWidth, 30), Qt::AlignCenter, VersionText());
  // The splash is on its way to the screen: start-up may take the main thread once
  // this paint has been handed on.
  if (FStartingUp && !FStartupBegun) QTimer::singleShot(0, this, [this] { RunStartup(); });
}

QString TStartupForm::VersionText() { return QString::fromStdString(GetMajorMinorVersion()); }

}  // namespace velvorin
