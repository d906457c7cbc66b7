/*
 * Tool buttons whose checked state is mirrored in a field of their own. Every toggle, whether made
 * by the user or by SetIsPressed, stores the state. When the button gets a new parent or is shown,
 * event puts that stored state back. The glyph alignment switches between icon-only and
 * text-beside-icon, each with its own margins.
 */
#include "ui/controls/SpeedButton.h"

#include <QEvent>

#include "ui/base/Common.h"

namespace velvorin {

TQDLSpeedButton::TQDLSpeedButton(QWidget* Parent) : QToolButton(Parent) {
  InitializeFramework();
  // Every toggle, by the user or by code, updates the stored state, so it is always the last state
  // the button itself reported.
  connect(this, &QToolButton::toggled, this, [this](bool Checked) { FRealIsPressed = Checked; });
  SetGlyphAlign(TGlyphAlign::Center);
}

void TQDLSpeedButton::SetGlyphAlign(TGlyphAlign Value) {
  FGlyphAlign = Value;
  setToolButtonStyle(Value == TGlyphAlign::Left ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
  // Left alignment also gets a wider left margin, 5 pixels against 1 on the right; the centred
  // icon gets 3 pixels on every side.
  setContentsMargins(Value == TGlyphAlign::Left ? QMargins(5, 2, 1, 2) : QMargins(3, 3, 3, 3));
}

void TQDLSpeedButton::SetIsPressed(bool Value) {
  // QToolButton ignores setChecked on a button that is not checkable, so checkable is turned on
  // first.
  if (!isCheckable()) setCheckable(true);
  FRealIsPressed = Value;
  setChecked(Value);
}

bool TQDLSpeedButton::event(QEvent* Event) {
  const bool result = QToolButton::event(Event);
  // A new window (floating a frame) may reset the state; put it back.
  if ((Event->type() == QEvent::ParentChange || Event->type() == QEvent::Show) && isCheckable() &&
      isChecked() != FRealIsPressed) {
    // Signals are blocked so putting the state back does not emit toggled to outside listeners;
    // the stored state already holds the value being restored.
    const QSignalBlocker block(this);
    setChecked(FRealIsPressed);
  }
  return result;
}

TQDLTransparentSpeedButton::TQDLTransparentSpeedButton(QWidget* Parent) : TQDLSpeedButton(Parent) {
  setAutoRaise(true);
}

}  // namespace velvorin
