#pragma once
// Pictures of the preset windows, one per style and platform, kept in the artifacts
// folder as "<name>-<style>-<platform>.png".
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/ui/tests/WidgetTree.h"
#include "ui/base/Styles.h"

namespace velvorin::testing {

// Makes the window in the dark and the light style, shows it and keeps its picture.
inline void KeepStyledGrabs(const char* Name, const std::function<std::unique_ptr<QWidget>()>& Make) {
  const QString folder = QStringLiteral(VELVORIN_ARTIFACT_DIR);
  QDir().mkpath(folder);
  for (TQDLFMXStyleType style : {TQDLFMXStyleType::Dark, TQDLFMXStyleType::Light}) {
    SetStyleType(style);
    std::unique_ptr<QWidget> window = Make();
    window->show();
    QApplication::processEvents();
    const QString path = folder + QStringLiteral("/%1-%2-%3.png")
                                      .arg(QString::fromLatin1(Name), QString::fromStdString(GetStyleName()).toLower(),
                                           QGuiApplication::platformName());
    window->grab().save(path);
    KeepWidgetTree(*window, path);
  }
  SetStyleType(TQDLFMXStyleType::Light);
}

}  // namespace velvorin::testing
