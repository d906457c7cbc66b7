/*
 * Qt line edit behind the plug-in Edit control, wrapped as a TQDLEdit and reached through W().
 */
#include "pluginhost/dialogs/Edit.h"

#include <QRegularExpressionValidator>

namespace velvorin {

TPluginEdit::TPluginEdit() : TPluginWidgetControl(new TQDLEdit()) {
  Widget()->resize(100, 22);
  // Widget() is the connection's context, so the connection goes away with the widget. The handler
  // is copied before the call, so a handler that replaces itself through SetChangedHandler keeps
  // running on its own copy.
  QObject::connect(Widget(), &QLineEdit::textChanged, Widget(), [this](const QString&) {
    if (FChangedHandler) {
      auto handler = FChangedHandler;
      handler();
    }
  });
}

void TPluginEdit::SetPopupMenu(const std::shared_ptr<IPluginPopupMenu>& PopupMenu) {
  // Held here so the menu lives at least as long as the edit.
  FPopupMenu = PopupMenu;
  AttachPopupMenu(W(), PopupMenu);
}

void TPluginEdit::SetPasswordChar(const std::string& Value) {
  // Only whether the string is empty counts; the character itself is not used.
  W()->setEchoMode(Value.empty() ? QLineEdit::Normal : QLineEdit::Password);
}

void TPluginEdit::SetInputMode(TPluginInputMode Value) {
  TQDLEdit* edit = W();
  // The previous validator is deleted first, so repeated calls do not pile up validators parented
  // to the edit. Deleting null does nothing.
  delete edit->validator();
  switch (Value) {
    case TPluginInputMode::TextOnly:
      edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^0-9]*")), edit));
      break;
    case TPluginInputMode::NumbersOnly:
      // Digits only: no sign, decimal point or spaces are accepted.
      edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
      break;
    default:
      edit->setValidator(nullptr);
      break;
  }
}

// 32767 is QLineEdit's own default limit.
void TPluginEdit::SetMaxLength(int32_t Value) {
  // 0 (or less) lifts the limit.
  W()->setMaxLength(Value > 0 ? Value : 32767);
}

}  // namespace velvorin
