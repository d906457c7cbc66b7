#pragma once
// The layout of a window as text, kept beside its picture by the gallery tests, so a
// change of a window's code can be checked place by place against the last run.
#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QTextStream>
#include <QWidget>

namespace velvorin::testing {

// One line a widget, children indented under their parent: class, name, geometry,
// whether it shows, and its text where it has one.
inline void WriteWidgetTree(QTextStream& Out, const QWidget& Widget, const QWidget& Window, int Depth) {
  const QRect r = Widget.geometry();
  Out << QString(Depth * 2, QLatin1Char(' ')) << Widget.metaObject()->className() << ' ' << Widget.objectName() << ' '
      << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height()
      << (Widget.isVisibleTo(&Window) || &Widget == &Window ? "" : " hidden");
  if (const auto* label = qobject_cast<const QLabel*>(&Widget)) Out << " \"" << label->text() << '"';
  if (const auto* button = qobject_cast<const QAbstractButton*>(&Widget)) Out << " \"" << button->text() << '"';
  if (const auto* group = qobject_cast<const QGroupBox*>(&Widget)) Out << " \"" << group->title() << '"';
  if (const auto* box = qobject_cast<const QComboBox*>(&Widget))
    for (int i = 0; i < box->count(); ++i) Out << " [" << box->itemText(i) << ']';
  Out << '\n';
  for (const QObject* child : Widget.children())
    if (const auto* widget = qobject_cast<const QWidget*>(child); widget && !widget->isWindow())
      WriteWidgetTree(Out, *widget, Window, Depth + 1);
}

// Writes the window's layout to PicturePath with ".png" replaced by ".txt".
inline void KeepWidgetTree(const QWidget& Window, QString PicturePath) {
  if (PicturePath.endsWith(QStringLiteral(".png"))) PicturePath.chop(4);
  QFile file(PicturePath + QStringLiteral(".txt"));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return;
  QTextStream out(&file);
  WriteWidgetTree(out, Window, Window, 0);
}

}  // namespace velvorin::testing
