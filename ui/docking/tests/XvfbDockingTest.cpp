// On a real X server without a window manager (a private Xvfb), the pointer driven by
// xdotool drags a floating panel by its caption onto a dock target, and it docks: the
// program moves the window itself, no window manager takes part. The parent test
// starts Xvfb on a free display and runs the child test in a copy of this program
// there; both are skipped where Xvfb or xdotool is missing.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>

#include "ui/base/Styles.h"
#include "ui/docking/DragDrop.h"
#include "ui/docking/TitleBar.h"
#include "ui/docking/tests/DockTesting.h"

namespace velvorin {
namespace {

using A = TFireDockPanelArea;

constexpr const char* ChildVariable = "VELVORIN_XVFB_CHILD";

QString FindProgram(const QString& Name) { return QStandardPaths::findExecutable(Name); }

// Runs events until Done or the time is up.
template <class TDone>
bool WaitFor(TDone Done, int Milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (!Done()) {
    if (timer.elapsed() > Milliseconds) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return true;
}

TEST(XvfbDockingTest, AFloatingPanelDraggedByThePointerDocksWithoutAWindowManager) {
  if (qEnvironmentVariableIsSet(ChildVariable)) GTEST_SKIP() << "the child run";
  const QString xvfb = FindProgram(QStringLiteral("Xvfb"));
  if (xvfb.isEmpty() || FindProgram(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "Xvfb or xdotool is missing";
  testing::TestApplication();
  // Xvfb picks a free display number itself and tells it once it is ready.
  QProcess server;
  server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                      QStringLiteral("1280x900x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
  ASSERT_TRUE(server.waitForStarted(5000));
  QByteArray announced;
  QElapsedTimer timer;
  timer.start();
  while (!announced.contains('\n') && timer.elapsed() < 10000 && server.state() == QProcess::Running)
    if (server.waitForReadyRead(200)) announced += server.readAllStandardOutput();
  bool numbered = false;
  const int display = announced.trimmed().toInt(&numbered);
  ASSERT_TRUE(numbered) << "Xvfb did not start: " << server.readAllStandardError().toStdString();

  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(display));
  environment.insert(QString::fromLatin1(ChildVariable), QStringLiteral("1"));
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=XvfbChildTest.*")});
  const bool finished = child.waitForFinished(60000);
  const QString output = QString::fromLocal8Bit(child.readAll());
  if (!finished) child.kill();
  server.terminate();
  if (!server.waitForFinished(5000)) server.kill();
  ASSERT_TRUE(finished) << output.toStdString();
  EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
  EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

TEST(XvfbChildTest, FloatingPanelDocks) {
  if (!qEnvironmentVariableIsSet(ChildVariable)) GTEST_SKIP() << "runs under the parent's Xvfb";
  testing::TestApplication();
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  SetStyleType(TQDLFMXStyleType::Dark);
  testing::TDockScene<> scene;
  ASSERT_TRUE(WaitFor([&] { return scene.Window->windowHandle() && scene.Window->windowHandle()->isExposed(); }, 5000));
  TFireDockControlPanel* left = scene.AddPanel("Left", A::LeftDockPanelArea, nullptr, QSizeF(220, 300));
  TFireDockControlPanel* floating = scene.AddPanel("Floating", A::RightDockPanelArea, nullptr, QSizeF(240, 260));
  scene.Manager->SetDockPanelFloat(floating, true);
  auto* window = dynamic_cast<TFireDockWindow*>(floating->TopDockWindow());
  ASSERT_NE(window, nullptr);
  window->ShowOnScreen(QRect(500, 300, 240, 260));
  ASSERT_TRUE(WaitFor([&] { return window->GetForm()->windowHandle() && window->GetForm()->windowHandle()->isExposed(); }, 5000));
  testing::ProcessEvents();

  // From the floating panel's caption to just inside the left group's right edge.
  TFireDockTitleBar* caption = floating->GetTitleBar();
  const QPoint from = caption->mapToGlobal(QPoint(caption->width() / 3, caption->height() / 2));
  const QRect target = left->GetParentPanel()->ScreenRect();
  const QPoint to(target.right() - 8, target.center().y());
  QStringList script = {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(from.x()), QString::number(from.y()),
                        QStringLiteral("sleep"), QStringLiteral("0.2"), QStringLiteral("mousedown"), QStringLiteral("1")};
  for (int i = 1; i <= 10; ++i) {
    const QPoint at = from + (to - from) * i / 10;
    script << QStringLiteral("sleep") << QStringLiteral("0.05") << QStringLiteral("mousemove") << QString::number(at.x())
           << QString::number(at.y());
  }
  script << QStringLiteral("sleep") << QStringLiteral("0.3") << QStringLiteral("mouseup") << QStringLiteral("1");
  QProcess pointer;
  pointer.start(FindProgram(QStringLiteral("xdotool")), script);
  ASSERT_TRUE(pointer.waitForStarted(5000));
  bool previewSeen = false;
  ASSERT_TRUE(WaitFor(
      [&] {
        if (scene.Manager->GetDragDropObject()->PhantomControl()) previewSeen = true;
        return pointer.state() == QProcess::NotRunning;
      },
      20000));
  WaitFor([&] { return !floating->IsFloat(); }, 3000);
  testing::ProcessEvents();
  EXPECT_TRUE(previewSeen) << "the preview showed while dragging";
  EXPECT_FALSE(floating->IsFloat());
  EXPECT_EQ(testing::TreeText(scene.Root()), "Split(H: Tabs[Left] Tabs[Floating] Central Tabs[])");
  // The screen as the server shows it.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QString folder = QStringLiteral(VELVORIN_ARTIFACT_DIR);
    QDir().mkpath(folder);
    screen->grabWindow(0).save(folder + QStringLiteral("/docking-xvfb-dark.png"));
  }
  SetStyleType(TQDLFMXStyleType::Light);
}

}  // namespace
}  // namespace velvorin
