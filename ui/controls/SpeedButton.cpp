#include "ui/controls/SpeedButton.h"

#include <QEvent>

#include "ui/base/Common.h"

namespace velvorin {

TQDLSpeedButton::TQDLSpeedButton(QWidget* parent) : QToolButton(parent) {
  InitializeFramework();
  connect(this, &QToolButton::toggled, this, [this](bool on) { FRealIsPressed = on; });
  SetGlyphAlign(TGlyphAlign::Center);
}

void TQDLSpeedButton::SetGlyphAlign(TGlyphAlign value) {
  FGlyphAlign = value;
  setToolButtonStyle(value == TGlyphAlign::Left ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
  setContentsMargins(value == TGlyphAlign::Left ? QMargins(5, 2, 1, 2) : QMargins(3, 3, 3, 3));
}

void TQDLSpeedButton::SetIsPressed(bool value) {
  if (!isCheckable()) setCheckable(true);
  FRealIsPressed = value;
  setChecked(value);
}

bool TQDLSpeedButton::event(QEvent* event) {
  const bool result = QToolButton::event(event);
  // A new window (floating a frame) may reset the state; put it back.
  if ((event->type() == QEvent::ParentChange || event->type() == QEvent::Show) && isCheckable() &&
      isChecked() != FRealIsPressed) {
    const QSignalBlocker block(this);
    setChecked(FRealIsPressed);
  }
  return result;
}

TQDLTransparentSpeedButton::TQDLTransparentSpeedButton(QWidget* parent) : TQDLSpeedButton(parent) {
  setAutoRaise(true);
}

}  // namespace velvorin
