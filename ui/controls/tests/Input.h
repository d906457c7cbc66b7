#pragma once
// Mouse and key events sent straight to a widget, as the window system would.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace velvorin::testing {

inline void SendMouse(QWidget* Widget, QEvent::Type Type, QPointF Position, Qt::MouseButton Button,
                      Qt::MouseButtons Buttons, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
  QMouseEvent event(Type, Position, Widget->mapToGlobal(Position), Button, Buttons, Modifiers);
  QApplication::sendEvent(Widget, &event);
}

// Press at from, move to to, release there.
inline void Drag(QWidget* Widget, QPointF From, QPointF To, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
  SendMouse(Widget, QEvent::MouseButtonPress, From, Qt::LeftButton, Qt::LeftButton, Modifiers);
  SendMouse(Widget, QEvent::MouseMove, To, Qt::NoButton, Qt::LeftButton, Modifiers);
  SendMouse(Widget, QEvent::MouseButtonRelease, To, Qt::LeftButton, Qt::NoButton, Modifiers);
}

inline void SendKey(QWidget* Widget, int Key, const QString& Text = {}, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, Key, Modifiers, Text);
  QApplication::sendEvent(Widget, &press);
}

}  // namespace velvorin::testing
