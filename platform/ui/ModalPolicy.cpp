/*
 * Decides whether modal windows close themselves and runs them under that rule: the environment
 * variable wins, the offscreen platform closes at once, and anything else waits for the user.
 */
#include "platform/ui/ModalPolicy.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

namespace velvorin {

int AutoDismissMilliseconds() {
  bool ok = false;
  const int value = qEnvironmentVariableIntValue("VELVORIN_AUTO_DISMISS", &ok);
  // An unset or non-numeric variable leaves ok false and falls through to the platform check; any
  // negative setting, such as -5, becomes -1.
  if (ok) return value < 0 ? -1 : value;
  if (QGuiApplication::platformName() == QStringLiteral("offscreen")) return 0;
  return -1;
}

int ExecModal(QDialog& Dialog) {
  const int delay = AutoDismissMilliseconds();
  if (delay >= 0) {
    QPointer<QDialog> guard(&Dialog);
    QTimer::singleShot(delay, &Dialog, [guard] {
      if (guard) guard->reject();
    });
  }
  return Dialog.exec();
}

}  // namespace velvorin
