#pragma once
// Windows of the forms tests wait for the test's own hand: each test acts on its
// window as soon as it is up, then closes it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QTimer>
#include <functional>
#include <memory>

#include "platform/ui/tests/WidgetTree.h"
#include "ui/base/Styles.h"
#include "ui/mainwindow/forms/tests/FormsApplication.h"

namespace velvorin::testing {

class TWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FormsApplication();
    qputenv("VELVORIN_AUTO_DISMISS", "-1");
  }
  void TearDown() override {
    qunsetenv("VELVORIN_AUTO_DISMISS");
    SetStyleType(TQDLFMXStyleType::Light);
  }
  // Runs Act on the top-level window of that object name once it is shown.
  static void WhenShown(const QString& Name, std::function<void(QWidget*)> Act) {
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [Name, Act, poll] {
      for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == Name && widget->isVisible()) {
          QApplication::processEvents();
          Act(widget);
          return;
        }
      QTimer::singleShot(5, *poll);
    };
    QTimer::singleShot(0, *poll);
  }
  // Keeps a picture of the window in the artefacts folder, named after it, the style
  // and the platform.
  static void KeepPicture(QWidget* Window, const QString& Name) {
    const QString folder = QStringLiteral(VELVORIN_ARTIFACT_DIR);
    QDir().mkpath(folder);
    const QString path =
        folder + QStringLiteral("/%1-%2-%3.png")
                     .arg(Name, QString::fromStdString(GetStyleName()).toLower(), QGuiApplication::platformName());
    Window->grab().save(path);
    KeepWidgetTree(*Window, path);
  }
};

}  // namespace velvorin::testing
