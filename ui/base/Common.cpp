/*
 * Runs the one-time framework set-up and holds the two hooks as function-local statics, empty
 * until the program assigns them. GuardFramework and HandleFrameworkException route every
 * exception a control catches to the exception hook, or drop it when none is set.
 */
#include "ui/base/Common.h"

#include <QApplication>
#include <stdexcept>

namespace velvorin {

namespace {
bool GInitialized = false;
}

TFrameworkPopupMenuHook& FrameworkPopupMenuHook() {
  static TFrameworkPopupMenuHook hook;
  return hook;
}

TFrameworkExceptionHook& FrameworkExceptionHook() {
  static TFrameworkExceptionHook hook;
  return hook;
}

// Only the first call changes the effects; later calls return at once.
void InitializeFramework() {
  if (GInitialized) return;
  GInitialized = true;
  // No focus glow, no animated pop-ups: controls look the same focused or not.
  QApplication::setEffectEnabled(Qt::UI_AnimateMenu, false);
  QApplication::setEffectEnabled(Qt::UI_FadeMenu, false);
  QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
  QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, false);
  QApplication::setEffectEnabled(Qt::UI_FadeTooltip, false);
}

bool FrameworkInitialized() { return GInitialized; }

std::string TranslateText(const std::string& Text) { return Text; }

void HandleFrameworkException(const std::string& ClassName, const std::exception& E) {
  if (FrameworkExceptionHook()) FrameworkExceptionHook()(ClassName, E);
}

// Exceptions not derived from std::exception reach the hook as a runtime_error reading "Unknown
// exception".
void GuardFramework(const std::string& ClassName, const std::function<void()>& Body) {
  try {
    Body();
  } catch (const std::exception& e) {
    HandleFrameworkException(ClassName, e);
  } catch (...) {
    HandleFrameworkException(ClassName, std::runtime_error("Unknown exception"));
  }
}

// A null menu, or no hook set, does nothing.
void InvokePopupMenuHook(QMenu* Menu) {
  if (Menu && FrameworkPopupMenuHook()) FrameworkPopupMenuHook()(Menu);
}

}  // namespace velvorin
